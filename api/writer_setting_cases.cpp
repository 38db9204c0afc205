// StreamWriterBuilder: its defaults, validation of its settings, what each
// writer setting changes, and the settings it refuses to build with.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <limits>
#include <string>

namespace {

// Each member of the JSON object in settings replaces one default of a fresh builder, so "{}"
// writes with the defaults alone. validate() is not called on the way: a refused value surfaces as
// an exception from writeString, which builds the writer.
std::string writeWith(const char* settings, const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  const Json::Value changes = api::fromJson(settings);
  for (const std::string& key : changes.getMemberNames())
    builder[key] = changes[key];
  return Json::writeString(builder, value);
}

} // namespace

CASE_FIXTURE(WriterSettingTest, defaults) {
  // These are raw strings, so \t here is a backslash and a t, the way compact JSON shows a tab.
  // Members come in key order because Json::Value keeps objects sorted.
  const char expected[] =
      R"({"commentStyle":"All","dropNullPlaceholders":false,)"
      R"("emitUTF8":false,"enableYAMLCompatibility":false,)"
      R"("indentation":"\t","precision":17,"precisionType":"significant",)"
      R"("useSpecialFloats":false})";
  Json::StreamWriterBuilder builder;
  CHECK_STRING_EQUAL(expected, api::compact(builder.settings_));
  // setDefaults assigns the known keys and leaves others in place: precision goes from 3 back to
  // 17, while "mine" has to be removed before the comparison.
  Json::Value settings = api::fromJson(R"({"precision": 3, "mine": 1})");
  Json::StreamWriterBuilder::setDefaults(&settings);
  settings.removeMember(std::string("mine"));
  CHECK_STRING_EQUAL(expected, api::compact(settings));
}

CASE_FIXTURE(WriterSettingTest, validate) {
  Json::StreamWriterBuilder builder;
  // One Value serves both reporting calls. The first leaves it null, so the later report can hold
  // "indent" alone.
  Json::Value invalid;
  CHECK_EQUAL(true, builder.validate(&invalid));
  CHECK_STRING_EQUAL("null", api::compact(invalid)); // nothing to report
  builder["indentation"] = "  ";
  CHECK_EQUAL(true, builder.validate(nullptr));
  // "indent" is not a setting name, unlike "indentation" above. The report gives the unknown key
  // with its value, and with a null pointer the result alone tells.
  builder["indent"] = "  ";
  CHECK_EQUAL(false, builder.validate(&invalid));
  CHECK_STRING_EQUAL(R"({"indent":"  "})", api::compact(invalid));
  CHECK_EQUAL(false, builder.validate(nullptr));
}

// Each setting against the defaults, on a value that shows it.
CASE_FIXTURE(WriterSettingTest, eachSetting) {
  // Two rows share this value because commentStyle changes more than the comment: "All" also
  // spreads the array over several lines, while "None" keeps it as "[ 1 ]".
  Json::Value commented = api::fromJson("[1]");
  commented.setComment(std::string("// c"), Json::commentBefore);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  Json::Value floats(Json::arrayValue);
  floats.append(nan);
  floats.append(infinity);
  floats.append(-infinity);
  struct Row {
    const char* settings_;
    Json::Value value_;
    const char* expected_;
  };
  // Some results are less obvious. Dropped null placeholders leave nothing after the colon, which
  // is no longer JSON. Infinity becomes 1e+9999, too large for a double. emitUTF8 still escapes
  // control characters and quotes. Precision counts digits in all when "significant", so 31415.9
  // at 3 gives 3.14e+04, but digits after the point when "decimal", where 2 leaves 31415.9 without
  // a trailing zero.
  const Row rows[] = {
      {"{}", api::fromJson(R"({"a": [1, 2]})"),
       "{\n\t\"a\" : \n\t[\n\t\t1,\n\t\t2\n\t]\n}"},
      {R"({"indentation": "  "})", api::fromJson(R"({"a": [1, 2]})"),
       "{\n  \"a\" : \n  [\n    1,\n    2\n  ]\n}"},
      {R"({"indentation": ""})", api::fromJson(R"({"a": [1, 2]})"),
       R"({"a":[1,2]})"},
      {"{}", commented, "// c\n[\n\t1\n]"},
      {R"({"commentStyle": "None"})", commented, "[ 1 ]"},
      {R"({"enableYAMLCompatibility": true})", api::fromJson(R"({"a": 1})"),
       "{\n\t\"a\": 1\n}"},
      {R"({"enableYAMLCompatibility": true, "indentation": ""})",
       api::fromJson(R"({"a": 1})"), R"({"a": 1})"},
      {R"({"dropNullPlaceholders": true, "indentation": ""})",
       api::fromJson(R"({"a": null, "b": [null]})"), R"({"a":,"b":[]})"},
      {R"({"indentation": ""})", floats, "[null,1e+9999,-1e+9999]"},
      {R"({"useSpecialFloats": true, "indentation": ""})", floats,
       "[NaN,Infinity,-Infinity]"},
      {"{}", Json::Value("\xc3\xa9\xe2\x82\xac"), "\"\\u00e9\\u20ac\""},
      {R"({"emitUTF8": true})", Json::Value("\xc3\xa9\xe2\x82\xac"),
       "\"\xc3\xa9\xe2\x82\xac\""},
      {R"({"emitUTF8": true})", Json::Value("\x01\""), "\"\\u0001\\\"\""},
      {"{}", Json::Value(3.14159), "3.1415899999999999"},
      {R"({"precision": 3})", Json::Value(3.14159), "3.14"},
      {R"({"precision": 3})", Json::Value(31415.9), "3.14e+04"},
      {R"({"precision": 2, "precisionType": "decimal"})",
       Json::Value(31415.9), "31415.9"},
      {R"({"precision": 2, "precisionType": "decimal"})",
       Json::Value(3.14159), "3.14"},
  };
  // Both sides carry the same settings label, so only the written text can make them differ.
  for (const Row& row : rows)
    CHECK_STRING_EQUAL(api::labelled(row.settings_, row.expected_),
                       api::labelled(row.settings_,
                                     writeWith(row.settings_, row.value_)));
}

// Settings the builder cannot build with are refused with a RuntimeError.
CASE_FIXTURE(WriterSettingTest, refusedSettings) {
  struct Row {
    const char* settings_;
    const char* message_;
  };
  const Row rows[] = {
      {R"({"commentStyle": "Some"})", "commentStyle must be 'All' or 'None'"},
      {R"({"precisionType": "exact"})",
       "precisionType must be 'significant' or 'decimal'"},
  };
  for (const Row& row : rows) {
    // Stays in place if nothing is thrown, so a setting that is wrongly accepted fails the
    // comparison below.
    std::string message = "no exception";
    try {
      // The exception comes while the writer is being made, before the value is written, so any
      // value would do.
      writeWith(row.settings_, Json::Value(1));
    } catch (const Json::RuntimeError& e) {
      message = e.what();
    }
    CHECK_STRING_EQUAL(api::labelled(row.settings_, row.message_),
                       api::labelled(row.settings_, message));
  }
}

// Each case above is named here with its fixture, so a new case needs its own line.
void registerWriterSettingCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, WriterSettingTest, defaults);
  REGISTER_CASE(runner, WriterSettingTest, validate);
  REGISTER_CASE(runner, WriterSettingTest, eachSetting);
  REGISTER_CASE(runner, WriterSettingTest, refusedSettings);
}
