// The writers' scalar formatting functions: valueToQuotedString and each
// valueToString overload.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <json/version.h>

#include <limits>
#include <string>

CASE_FIXTURE(QuotingTest, valueToQuotedString) {
  struct Row {
    const char* input_;
    const char* expected_;
  };
  const Row rows[] = {
      {"", "\"\""},
      {"plain / text", "\"plain / text\""},
      {"q\"b\\s", "\"q\\\"b\\\\s\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
      {"\xc3\xa9", "\"\\u00e9\""},
      {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
  };
  // The expected text doubles as the label, since some inputs hold raw control characters that
  // would garble a failure message.
  for (const Row& row : rows)
    CHECK_STRING_EQUAL(
        api::labelled(row.expected_, row.expected_),
        api::labelled(row.expected_, Json::valueToQuotedString(row.input_)));
}

CASE_FIXTURE(QuotingTest, valueToStringOverloads) {
  CHECK_STRING_EQUAL("-2147483648",
                     Json::valueToString(std::numeric_limits<Json::Int>::min()));
  CHECK_STRING_EQUAL("4294967295",
                     Json::valueToString(std::numeric_limits<Json::UInt>::max()));
  // The next two limits need LargestInt and LargestUInt to be 64 bits wide, which JsonCpp gives
  // unless it is built without 64-bit integers.
  CHECK_STRING_EQUAL(
      "-9223372036854775808",
      Json::valueToString(std::numeric_limits<Json::LargestInt>::min()));
  CHECK_STRING_EQUAL(
      "18446744073709551615",
      Json::valueToString(std::numeric_limits<Json::LargestUInt>::max()));
  CHECK_STRING_EQUAL("true", Json::valueToString(true));
  CHECK_STRING_EQUAL("false", Json::valueToString(false));
}

CASE_FIXTURE(QuotingTest, doublePrecision) {
  struct Row {
    double value_;
    unsigned int precision_;
    Json::PrecisionType type_;
    const char* expected_;
  };
  const Json::PrecisionType significant = Json::PrecisionType::significantDigits;
  const Json::PrecisionType decimal = Json::PrecisionType::decimalPlaces;
  const double infinity = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {0.1, 17, significant, "0.10000000000000001"},
      {0.1, 3, significant, "0.1"},
      {2.0, 17, significant, "2.0"},
      {1234.5678, 3, significant, "1.23e+03"},
      {1234.5678, 2, decimal, "1234.57"},
      // Rounded to no decimals: 1.9.5 adds no ".0", 1.9.4 (whose headers
      // say 1.9.3) does.
      {1.5, 0, decimal, JSONCPP_VERSION_PATCH >= 5 ? "2" : "2.0"},
      {0.000123, 2, decimal, "0.0"},
      {infinity, 17, significant, "1e+9999"},
      {-infinity, 17, significant, "-1e+9999"},
      {std::numeric_limits<double>::quiet_NaN(), 17, significant, "null"},
  };
  for (const Row& row : rows) {
    const std::string name = std::string(row.expected_) + " at " +
                             std::to_string(row.precision_);
    CHECK_STRING_EQUAL(
        api::labelled(name, row.expected_),
        api::labelled(name, Json::valueToString(row.value_, row.precision_,
                                                row.type_)));
  }
}

void registerQuotingCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, QuotingTest, valueToQuotedString);
  REGISTER_CASE(runner, QuotingTest, valueToStringOverloads);
  REGISTER_CASE(runner, QuotingTest, doublePrecision);
}
