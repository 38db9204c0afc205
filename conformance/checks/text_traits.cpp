#include "checks/text_traits.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace conformance {

namespace {

// Depths at most this are not told: no common parser stops before it.
constexpr std::size_t kShownDepth = 32;

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

struct Traits {
  bool scalarRoot_ = false;
  std::size_t depth_ = 0;       // of arrays and objects
  std::size_t valueDepth_ = 0;  // of values: a scalar in them one more
  bool nulEscape_ = false;
  bool beyondDouble_ = false;
  bool hugeExponent_ = false;
  bool manyDigits_ = false;
  bool overInt64_ = false;
  bool belowInt64_ = false;
};

// Digits compared as text with a bound of the same length.
bool digitsOver(const char* digits, std::size_t length, const char* bound,
                std::size_t boundLength) {
  if (length != boundLength) return length > boundLength;
  for (std::size_t i = 0; i < length; ++i)
    if (digits[i] != bound[i]) return digits[i] > bound[i];
  return false;
}

// One number from at; returns its end.
const char* readNumber(const char* at, const char* end, Traits& traits) {
  const char* start = at;
  const bool negative = *at == '-';
  if (negative) ++at;
  const char* integer = at;
  while (at != end && isDigit(*at)) ++at;
  const char* integerEnd = at;
  const char* fractionStart = at;
  bool fraction = false;
  if (at != end && *at == '.') {
    fraction = true;
    ++at;
    fractionStart = at;
    while (at != end && isDigit(*at)) ++at;
  }
  const std::size_t fractionDigits = fraction ? static_cast<std::size_t>(at - fractionStart) : 0;
  bool exponent = false;
  bool negativeExponent = false;
  if (at != end && (*at == 'e' || *at == 'E')) {
    exponent = true;
    ++at;
    if (at != end && (*at == '+' || *at == '-')) negativeExponent = *at++ == '-';
    const char* digits = at;
    while (at != end && isDigit(*at)) ++at;
    while (digits + 1 < at && *digits == '0') ++digits;
    // The exponent less the digits after the point: past 308, a parser
    // that scales by powers of ten without the digits' help gives up.
    const std::size_t length = static_cast<std::size_t>(at - digits);
    if (!negativeExponent && length <= 6) {
      const long scale = std::strtol(std::string(digits, length).c_str(), nullptr, 10) -
                         static_cast<long>(fractionDigits);
      if (scale > 308) traits.hugeExponent_ = true;
    } else if (!negativeExponent) {
      traits.hugeExponent_ = true;
    }
  }
  // The digits before the point alone past a double.
  double integerValue = 0;
  if (std::from_chars(integer, integerEnd, integerValue).ec == std::errc::result_out_of_range)
    traits.manyDigits_ = true;
  bool nonZeroInteger = false;
  for (const char* digit = integer; digit != integerEnd; ++digit)
    nonZeroInteger = nonZeroInteger || *digit != '0';
  if (!fraction && !exponent) {
    while (integer + 1 < integerEnd && *integer == '0') ++integer;
    const std::size_t length = static_cast<std::size_t>(integerEnd - integer);
    if (negative ? digitsOver(integer, length, "9223372036854775808", 19)
                 : digitsOver(integer, length, "9223372036854775807", 19))
      (negative ? traits.belowInt64_ : traits.overInt64_) = true;
  }
  double value = 0;
  const std::from_chars_result read = std::from_chars(start, at, value);
  // Out of range is an overflow or an underflow: the exponent's sign, or
  // without one the integer part, tells which.
  const bool beyond = read.ec == std::errc::result_out_of_range &&
                      (exponent ? !negativeExponent : nonZeroInteger);
  if (beyond) traits.beyondDouble_ = true;
  return at;
}

// A string from its opening quote; returns the byte after its close.
const char* readString(const char* at, const char* end, Traits& traits) {
  ++at;
  while (at != end && *at != '"') {
    if (*at == '\\' && at + 1 != end) {
      if (at[1] == 'u' && end - at >= 6 && at[2] == '0' && at[3] == '0' && at[4] == '0' &&
          at[5] == '0')
        traits.nulEscape_ = true;
      at += 2;
      continue;
    }
    ++at;
  }
  return at == end ? at : at + 1;
}

} // namespace

std::string textTraits(const char* bytes, std::size_t size) {
  Traits traits;
  const char* at = bytes;
  const char* end = bytes + size;
  std::size_t depth = 0;
  bool first = true;
  // A scalar at depth d is a value at d + 1.
  auto scalar = [&traits, &depth] {
    if (depth + 1 > traits.valueDepth_) traits.valueDepth_ = depth + 1;
  };
  while (at != end) {
    const char byte = *at;
    if (byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r') {
      ++at;
      continue;
    }
    if (first) traits.scalarRoot_ = byte != '[' && byte != '{';
    first = false;
    if (byte == '[' || byte == '{') {
      if (++depth > traits.depth_) traits.depth_ = depth;
      if (depth > traits.valueDepth_) traits.valueDepth_ = depth;
      ++at;
    } else if (byte == ']' || byte == '}') {
      if (depth > 0) --depth;
      ++at;
    } else if (byte == '"') {
      // A name is no value, but it is as deep as the member's value.
      at = readString(at, end, traits);
      scalar();
    } else if (byte == '-' || isDigit(byte)) {
      // Numbers move on past their bytes: a lone '-' moves one.
      const char* next = readNumber(at, end, traits);
      at = next == at ? at + 1 : next;
      scalar();
    } else {
      if (byte == 't' || byte == 'f' || byte == 'n') scalar();
      ++at;
    }
  }
  std::string text;
  auto add = [&text](bool has, const char* trait) {
    if (!has) return;
    if (!text.empty()) text += ", ";
    text += trait;
  };
  add(traits.scalarRoot_, "scalar at the top");
  const std::string nesting = "nesting: " + std::to_string(traits.depth_) + " levels";
  add(traits.depth_ > kShownDepth, nesting.c_str());
  const std::string values = "value depth: " + std::to_string(traits.valueDepth_);
  add(traits.valueDepth_ > kShownDepth, values.c_str());
  add(traits.nulEscape_, "U+0000 escaped");
  add(traits.beyondDouble_, "number beyond a double");
  add(traits.manyDigits_, "number: integer part beyond a double");
  add(traits.hugeExponent_, "number: exponent over 308");
  add(traits.overInt64_, "integer over 2^63-1");
  add(traits.belowInt64_, "integer below -2^63");
  return text;
}

} // namespace conformance
