// The original Reader: Features, errors added by the caller with pushError,
// good(), both spellings of the message accessor, and decoding of escapes
// and numbers, which Reader and CharReader implement separately.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <string>
#include <vector>

// 1.9.4 marks Reader deprecated, and getFormatedErrorMessages is deprecated
// in both; they are still exported.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The four flags in words, so that a failed check shows each.
std::string featuresText(const Json::Features& features) {
  const auto flag = [](const char* name, bool on) {
    return std::string(name) + (on ? " on" : " off");
  };
  return flag("comments", features.allowComments_) + ", " +
         flag("strict root", features.strictRoot_) + ", " +
         flag("dropped nulls", features.allowDroppedNullPlaceholders_) + ", " +
         flag("numeric keys", features.allowNumericKeys_);
}

} // namespace

CASE_FIXTURE(OldReaderTest, features) {
  const Json::Features all = Json::Features::all();
  const Json::Features strict = Json::Features::strictMode();
  CHECK_STRING_EQUAL("comments on, strict root off, dropped nulls off, "
                     "numeric keys off",
                     featuresText(all));
  CHECK_STRING_EQUAL("comments off, strict root on, dropped nulls off, "
                     "numeric keys off",
                     featuresText(strict));
  Json::Value root;
  Json::Reader strictReader(strict);
  CHECK_EQUAL(false, strictReader.parse("// c\n[1]", root));
  CHECK_EQUAL(false, strictReader.parse("1", root));
  CHECK_STRING_EQUAL("* Line 1, Column 1\n  A valid JSON document must be "
                     "either an array or an object value.\n",
                     strictReader.getFormattedErrorMessages());
  Json::Reader lenient(all);
  CHECK_EQUAL(true, lenient.parse("// c\n1", root));
  CHECK_EQUAL(Json::Value(1), root);
}

CASE_FIXTURE(OldReaderTest, pushErrorReportsAtValue) {
  const std::string document = "{\"a\": 1,\n \"b\": [true]}";
  Json::Reader reader;
  Json::Value root;
  CHECK_EQUAL(true, reader.parse(document, root));
  CHECK_EQUAL(true, reader.good());
  CHECK_EQUAL(true, reader.pushError(root["b"], "b is not wanted"));
  CHECK_EQUAL(true, reader.pushError(root["a"], "a conflicts", root["b"][0]));
  CHECK_EQUAL(false, reader.good());
  const std::string expected = "* Line 2, Column 7\n  b is not wanted\n"
                               "* Line 1, Column 7\n  a conflicts\n"
                               "See Line 2, Column 8 for detail.\n";
  CHECK_STRING_EQUAL(expected, reader.getFormattedErrorMessages());
  CHECK_STRING_EQUAL(expected, reader.getFormatedErrorMessages());
  CHECK_EQUAL(2u, reader.getStructuredErrors().size());
  // A value whose offsets lie outside the document is refused.
  Json::Value foreign(1);
  foreign.setOffsetStart(0);
  foreign.setOffsetLimit(1000);
  CHECK_EQUAL(false, reader.pushError(foreign, "outside"));
  CHECK_EQUAL(false, reader.pushError(root["a"], "outside", foreign));
  CHECK_EQUAL(2u, reader.getStructuredErrors().size());
  // Every error pushed is kept, however many.
  for (int i = 0; i < 40; ++i)
    reader.pushError(root["b"][0], "again " + std::to_string(i));
  const std::vector<Json::Reader::StructuredError> errors =
      reader.getStructuredErrors();
  CHECK_EQUAL(42u, errors.size());
  if (errors.empty()) return; // nothing to look at on a deviating library
  CHECK_STRING_EQUAL("again 39", errors.back().message);
  CHECK_EQUAL(16, errors.back().offset_start);
  CHECK_EQUAL(20, errors.back().offset_limit);
}

// Both readers decode escapes, surrogate pairs and numbers alike.
CASE_FIXTURE(OldReaderTest, decodingTable) {
  struct Row {
    const char* document_;
    const char* expected_;
  };
  const Row rows[] = {
      {R"(["\u00e9\u20ac"])", "ok [\"\\u00e9\\u20ac\"]"},
      {R"(["\ud83d\ude00"])", "ok [\"\\ud83d\\ude00\"]"},
      {R"(["\/\b\f\n\r\t\"\\"])", "ok [\"/\\b\\f\\n\\r\\t\\\"\\\\\"]"},
      {"[1.5e3, -0.25, 1E-2]", "ok [1500.0,-0.25,0.01]"},
      {"[18446744073709551616]", "ok [1.8446744073709552e+19]"},
      {"[-9223372036854775809]", "ok [-9.2233720368547758e+18]"},
      {R"(["\ud83d"])",
       "error * Line 1, Column 2\n  additional six characters expected to "
       "parse unicode surrogate pair.\n"
       "See Line 1, Column 9 for detail.\n"},
      {R"(["\ud83dx"])",
       "error * Line 1, Column 2\n  additional six characters expected to "
       "parse unicode surrogate pair.\n"
       "See Line 1, Column 9 for detail.\n"},
      {R"(["\u00g0"])",
       "error * Line 1, Column 2\n  Bad unicode escape sequence in string: "
       "hexadecimal digit expected.\n"
       "See Line 1, Column 8 for detail.\n"},
      {R"(["\u00"])",
       "error * Line 1, Column 2\n  Bad unicode escape sequence in string: "
       "four digits expected.\n"
       "See Line 1, Column 5 for detail.\n"},
      {"[1 2]",
       "error * Line 1, Column 4\n  Missing ',' or ']' in array declaration\n"},
      {"{\"a\" 1}",
       "error * Line 1, Column 6\n  Missing ':' after object member name\n"},
  };
  Json::CharReaderBuilder builder;
  for (const Row& row : rows) {
    CHECK_STRING_EQUAL(api::labelled(row.document_, row.expected_),
                       api::labelled(row.document_,
                                     api::parseOutcome(builder, row.document_)));
    Json::Reader reader;
    Json::Value root;
    const std::string outcome =
        reader.parse(row.document_, root)
            ? "ok " + api::compact(root)
            : "error " + reader.getFormattedErrorMessages();
    CHECK_STRING_EQUAL(api::labelled(row.document_, row.expected_),
                       api::labelled(row.document_, outcome));
  }
}

// Comments in both styles are accepted where whitespace is, and an
// unterminated one before the value is an error (what follows the root is
// not read: this reader has no failIfExtra).
CASE_FIXTURE(OldReaderTest, commentForms) {
  Json::Reader reader;
  Json::Value root;
  CHECK_EQUAL(true, reader.parse("/* a\n b */ [1, // c\n 2] // end", root));
  CHECK_STRING_EQUAL("[1,2]", api::compact(root));
  CHECK_EQUAL(true, reader.parse("[1] /* open", root));
  CHECK_EQUAL(false, reader.parse("/* open [1]", root));
  CHECK_STRING_EQUAL("* Line 1, Column 1\n  Syntax error: value, object or "
                     "array expected.\n",
                     reader.getFormattedErrorMessages());
}

void registerOldReaderCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, OldReaderTest, features);
  REGISTER_CASE(runner, OldReaderTest, pushErrorReportsAtValue);
  REGISTER_CASE(runner, OldReaderTest, decodingTable);
  REGISTER_CASE(runner, OldReaderTest, commentForms);
}
