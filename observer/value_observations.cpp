// valueToString, the conversions of Value at and past their range, and how
// values compare and order across types.
#include "groups.h"
#include "samples.h"

#include <json/json.h>

#include <cstdio>
#include <limits>
#include <string>

namespace observer {

namespace {

// precisionTypes and precisionNames are parallel arrays: observeValueToString reads both with one
// index, so entry 0 of each has to mean significantDigits and entry 1 decimalPlaces. Its loop
// bound of 2 has to follow any change of length.
const Json::PrecisionType precisionTypes[] = {Json::significantDigits,
                                              Json::decimalPlaces};
const char* const precisionNames[] = {"significantDigits", "decimalPlaces"};

std::string fromBool(bool value) { return value ? "true" : "false"; }

// A double printed with every digit it holds, independent of the library.
std::string exactly(double value) {
  // Seventeen significant digits are enough to tell any two doubles apart: 0.1 becomes
  // 0.10000000000000001. The longest such text, with sign, point and a three-digit exponent, is 24
  // characters, well within the buffer.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// One row of the conversion table. convert_ is a plain function pointer, so a lambda stored in it
// cannot capture anything.
struct Conversion {
  const char* name_;
  std::string (*convert_)(const Json::Value&);
};

const Conversion conversions[] = {
    {"asInt", [](const Json::Value& v) { return std::to_string(v.asInt()); }},
    {"asUInt", [](const Json::Value& v) { return std::to_string(v.asUInt()); }},
    {"asInt64", [](const Json::Value& v) { return std::to_string(v.asInt64()); }},
    {"asUInt64", [](const Json::Value& v) { return std::to_string(v.asUInt64()); }},
    {"asDouble", [](const Json::Value& v) { return exactly(v.asDouble()); }},
    {"asFloat", [](const Json::Value& v) { return exactly(v.asFloat()); }},
    {"asBool", [](const Json::Value& v) { return fromBool(v.asBool()); }},
    {"asString", [](const Json::Value& v) { return std::string(v.asString()); }},
    {"isInt", [](const Json::Value& v) { return fromBool(v.isInt()); }},
    {"isUInt", [](const Json::Value& v) { return fromBool(v.isUInt()); }},
    {"isInt64", [](const Json::Value& v) { return fromBool(v.isInt64()); }},
    {"isUInt64", [](const Json::Value& v) { return fromBool(v.isUInt64()); }},
    {"isIntegral", [](const Json::Value& v) { return fromBool(v.isIntegral()); }},
    {"isDouble", [](const Json::Value& v) { return fromBool(v.isDouble()); }},
    {"isNumeric", [](const Json::Value& v) { return fromBool(v.isNumeric()); }},
    {"type", [](const Json::Value& v) { return std::to_string(v.type()); }},
    {"size", [](const Json::Value& v) { return std::to_string(v.size()); }},
    {"empty", [](const Json::Value& v) { return fromBool(v.empty()); }},
    {"bool", [](const Json::Value& v) { return fromBool(static_cast<bool>(v)); }},
};

// The row order here is the order in which the names appear in the isConvertibleTo text.
const std::pair<const char*, Json::ValueType> types[] = {
    {"null", Json::nullValue},       {"int", Json::intValue},
    {"uint", Json::uintValue},       {"real", Json::realValue},
    {"string", Json::stringValue},   {"boolean", Json::booleanValue},
    {"array", Json::arrayValue},     {"object", Json::objectValue},
};

// Adds doubles that lie just outside an integer range: 2147483648 is one above the largest 32-bit
// int, -2147483649 one below the smallest, and 2^63 and 2^64 one above the largest signed and
// unsigned 64-bit values. A double holds each of them exactly, so no rounding blurs the edge.
std::vector<Sample> conversionSamples() {
  std::vector<Sample> samples = allSamples();
  samples.push_back({"double_2^31", Json::Value(2147483648.0)});
  samples.push_back({"double_-2^31-1", Json::Value(-2147483649.0)});
  samples.push_back({"double_2^63", Json::Value(9223372036854775808.0)});
  samples.push_back({"double_2^64", Json::Value(18446744073709551616.0)});
  samples.push_back({"double_-1.5", Json::Value(-1.5)});
  samples.push_back({"string_number", Json::Value("12")});
  samples.push_back({"string_true", Json::Value("true")});
  return samples;
}

} // namespace

void observeValueToString(Recorder& recorder) {
  for (const auto& sample : numberSamples()) {
    // JsonCpp's isDouble is also true for integers, so integer samples are not skipped; they are
    // observed as the double that asDouble returns.
    if (!sample.value_.isDouble()) continue;
    double value = sample.value_.asDouble();
    recorder.observe("value_to_string.default." + sample.label_,
                     [=] { return Json::valueToString(value); });
    // Twelve observations per sample: two precision types times six precisions, from 0 digits up
    // to the library's default of 17.
    for (int type = 0; type < 2; ++type)
      for (unsigned precision : {0u, 1u, 2u, 6u, 16u, 17u})
        recorder.observe("value_to_string." + std::string(precisionNames[type]) +
                             "." + std::to_string(precision) + "." + sample.label_,
                         [=] {
                           return Json::valueToString(value, precision,
                                                      precisionTypes[type]);
                         });
  }
  // The magnitude of the smallest Int, 2147483648, does not fit in Int itself, which makes it the
  // edge case for printing digits after a minus sign.
  recorder.observe("value_to_string.int_min",
                   [] { return Json::valueToString(std::numeric_limits<Json::Int>::min()); });
  recorder.observe("value_to_string.uint_max",
                   [] { return Json::valueToString(std::numeric_limits<Json::UInt>::max()); });
  recorder.observe("value_to_string.int64_min", [] {
    return Json::valueToString(std::numeric_limits<Json::LargestInt>::min());
  });
  recorder.observe("value_to_string.uint64_max", [] {
    return Json::valueToString(std::numeric_limits<Json::LargestUInt>::max());
  });
  recorder.observe("value_to_string.true", [] { return Json::valueToString(true); });
}

void observeConversions(Recorder& recorder) {
  for (const auto& sample : conversionSamples()) {
    // The lambda refers to the current sample and conversion, so it is valid only during this
    // iteration. The conversion runs inside it because JsonCpp throws for some pairs, such as
    // asInt on 2147483648.0.
    for (const auto& conversion : conversions)
      recorder.observe("conversion." + sample.label_ + "." + conversion.name_,
                       [&] { return conversion.convert_(sample.value_); });
    recorder.observe("conversion." + sample.label_ + ".isConvertibleTo", [&] {
      std::string to;
      for (const auto& [name, type] : types)
        if (sample.value_.isConvertibleTo(type)) to += std::string(to.empty() ? "" : ",") + name;
      return to;
    });
  }
}

namespace {

// Reduces compare to its sign and then asks each operator separately, so the text also shows where
// they differ. Two equal values give "compare 0 ==", but a NaN against itself gives just "compare
// 0", as neither <, == nor > holds.
std::string ordering(const Json::Value& a, const Json::Value& b) {
  int order = a.compare(b);
  std::string text = "compare " + std::to_string(order < 0 ? -1 : order > 0 ? 1 : 0);
  text += a < b ? " <" : "";
  text += a == b ? " ==" : "";
  text += a > b ? " >" : "";
  return text;
}

// The number 1 appears as int, unsigned and double because JsonCpp orders values of different
// types by type first: int_1 against uint_1 is "less", not "equal".
std::vector<Sample> comparisonSamples() {
  Json::Value object(Json::objectValue);
  object["a"] = 1;
  Json::Value array(Json::arrayValue);
  array.append(1);
  return {{"null", Json::Value()},
          {"int_1", Json::Value(1)},
          {"uint_1", Json::Value(1u)},
          {"double_1", Json::Value(1.0)},
          {"int_-1", Json::Value(-1)},
          {"double_nan", Json::Value(std::numeric_limits<double>::quiet_NaN())},
          {"string_1", Json::Value("1")},
          {"string_empty", Json::Value("")},
          {"true", Json::Value(true)},
          {"array_[1]", array},
          {"object_a", object}};
}

} // namespace

void observeComparisons(Recorder& recorder) {
  // Eleven samples give 121 pairs, so each pair is seen in both orders and each value also meets
  // itself.
  std::vector<Sample> samples = comparisonSamples();
  for (const auto& a : samples)
    for (const auto& b : samples)
      recorder.observe("comparison." + a.label_ + "." + b.label_,
                       [&] { return ordering(a.value_, b.value_); });
}

} // namespace observer
