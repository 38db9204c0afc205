// CharReaderBuilder: its defaults, strict mode, validation of its settings,
// and what each reader setting changes on a document that tells it on and
// off.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <string>

namespace {

// One builder setting as the tables hold it. A table serves both as the list of keys to look up
// and as the source of the expected text, so its order sets the order of both strings that are
// compared.
struct Setting {
  const char* key_;
  const char* value_; // the setting's JSON text
};

// Every key the builder knows, with its default.
const Setting kDefaults[] = {
    {"collectComments", "true"},
    {"allowComments", "true"},
    {"allowTrailingCommas", "true"},
    {"strictRoot", "false"},
    {"allowDroppedNullPlaceholders", "false"},
    {"allowNumericKeys", "false"},
    {"allowSingleQuotes", "false"},
    {"stackLimit", "1000"},
    {"failIfExtra", "false"},
    {"rejectDupKeys", "false"},
    {"allowSpecialFloats", "false"},
    {"skipBom", "true"},
};

// What strictMode sets; the nesting limit and skipping a byte order mark
// are left as they were.
const Setting kStrict[] = {
    {"allowComments", "false"},
    {"allowTrailingCommas", "false"},
    {"strictRoot", "true"},
    {"allowDroppedNullPlaceholders", "false"},
    {"allowNumericKeys", "false"},
    {"allowSingleQuotes", "false"},
    {"stackLimit", "1000"},
    {"failIfExtra", "true"},
    {"rejectDupKeys", "true"},
    {"allowSpecialFloats", "false"},
    {"skipBom", "true"},
};

// Looks up the table's keys in settings and joins them as pieces such as "strictRoot=false ". The
// settings are const, so a missing key reads as null and shows up as "key=null " instead of being
// added. A key that is not in the table goes unnoticed here.
std::string settingsText(const Json::Value& settings, const Setting* begin,
                         const Setting* end) {
  std::string text;
  for (const Setting* s = begin; s != end; ++s)
    text += std::string(s->key_) + "=" + api::compact(settings[s->key_]) + " ";
  return text;
}

// Builds the matching text from the table alone. value_ is copied as it stands, so it must be
// spelled just as api::compact prints the value: 1000, not 1e3.
std::string expectedText(const Setting* begin, const Setting* end) {
  std::string text;
  for (const Setting* s = begin; s != end; ++s)
    text += std::string(s->key_) + "=" + s->value_ + " ";
  return text;
}

} // namespace

CASE_FIXTURE(ReaderSettingTest, defaults) {
  const Setting* end = kDefaults + sizeof kDefaults / sizeof kDefaults[0];
  Json::CharReaderBuilder builder;
  CHECK_STRING_EQUAL(expectedText(kDefaults, end),
                     settingsText(builder.settings_, kDefaults, end));
  // settingsText cannot see keys outside the table, so the size is compared too: a thirteenth
  // setting in the builder would fail here. The cast turns the signed pointer difference into the
  // unsigned type that size() returns.
  CHECK_EQUAL(static_cast<Json::ArrayIndex>(end - kDefaults),
              builder.settings_.size());
  // setDefaults puts changed keys back and leaves other keys alone.
  Json::Value settings = api::fromJson(R"({"strictRoot": true, "mine": 1})");
  // strictRoot goes in as true and has to come out as false; the other table keys are missing and
  // have to be filled in. The key mine is not in the table, so it gets a check of its own below.
  Json::CharReaderBuilder::setDefaults(&settings);
  CHECK_STRING_EQUAL(expectedText(kDefaults, end),
                     settingsText(settings, kDefaults, end));
  CHECK_EQUAL(Json::Value(1), settings["mine"]);
}

CASE_FIXTURE(ReaderSettingTest, strictMode) {
  const Setting* end = kStrict + sizeof kStrict / sizeof kStrict[0];
  Json::Value settings;
  Json::CharReaderBuilder::strictMode(&settings);
  CHECK_STRING_EQUAL(expectedText(kStrict, end),
                     settingsText(settings, kStrict, end));
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  CHECK_STRING_EQUAL("error * Line 1, Column 1\n  A valid JSON document must "
                     "be either an array or an object value.\n",
                     api::parseOutcome(builder, "1"));
  // The array root shows that the refusal above comes from the kind of root and not from a builder
  // that rejects all input.
  CHECK_STRING_EQUAL("ok [1]", api::parseOutcome(builder, "[1]"));
}

CASE_FIXTURE(ReaderSettingTest, validate) {
  Json::CharReaderBuilder builder;
  // The report stays null as long as no unknown key is found, so the same variable can serve the
  // failing call further down.
  Json::Value invalid;
  CHECK_EQUAL(true, builder.validate(&invalid));
  CHECK_STRING_EQUAL("null", api::compact(invalid)); // nothing to report
  CHECK_EQUAL(true, builder.validate(nullptr));
  // Assigning through the builder takes an unknown key without complaint; a misspelt name is
  // noticed only once validate runs.
  builder["allowComent"] = false;
  builder["bogus"] = 3;
  CHECK_EQUAL(false, builder.validate(&invalid));
  CHECK_STRING_EQUAL(R"({"allowComent":false,"bogus":3})",
                     api::compact(invalid));
  CHECK_EQUAL(false, builder.validate(nullptr));
}

// Each setting, off and on, on a document whose reading depends on it.
CASE_FIXTURE(ReaderSettingTest, eachSettingOnAndOff) {
  // off_ and on_ are JSON texts for the two values to try. The outcomes use the wording of
  // api::parseOutcome, "ok " and the value or "error " and the messages, plus "throws", which the
  // loop below adds itself. For stackLimit the two are simply limits: [[1]] nests three values,
  // the outer array, the inner one and the 1, so 3 suffices and 2 does not.
  struct Row {
    const char* key_;
    const char* off_;
    const char* on_;
    const char* document_;
    const char* whenOff_;
    const char* whenOn_;
  };
  const Row rows[] = {
      {"allowComments", "false", "true", "[/* c */ 1]",
       "error * Line 1, Column 2\n  Syntax error: value, object or array "
       "expected.\n",
       "ok [1]"},
      {"allowTrailingCommas", "false", "true", "[1,]",
       "error * Line 1, Column 4\n  Syntax error: value, object or array "
       "expected.\n",
       "ok [1]"},
      {"strictRoot", "false", "true", "\"s\"", "ok \"s\"",
       "error * Line 1, Column 1\n  A valid JSON document must be either an "
       "array or an object value.\n"},
      {"allowDroppedNullPlaceholders", "false", "true", "[1,,2]",
       "error * Line 1, Column 4\n  Syntax error: value, object or array "
       "expected.\n",
       "ok [1,null,2]"},
      {"allowNumericKeys", "false", "true", "{1: true}",
       "error * Line 1, Column 2\n  Missing '}' or object member name\n",
       "ok {\"1\":true}"},
      {"allowSingleQuotes", "false", "true", "{'k': 'v'}",
       "error * Line 1, Column 2\n  Missing '}' or object member name\n",
       "ok {\"k\":\"v\"}"},
      {"failIfExtra", "false", "true", "{} []", "ok {}",
       "error * Line 1, Column 4\n  Extra non-whitespace after JSON value.\n"},
      {"rejectDupKeys", "false", "true", "{\"a\": 1, \"a\": 2}", "ok {\"a\":2}",
       "error * Line 1, Column 10\n  Duplicate key: 'a'\n"},
      {"allowSpecialFloats", "false", "true", "[NaN, -Infinity]",
       "error * Line 1, Column 2\n  Syntax error: value, object or array "
       "expected.\n",
       "ok [NaN,-Infinity]"},
      {"skipBom", "false", "true", "\xef\xbb\xbf[1]",
       "error * Line 1, Column 1\n  Syntax error: value, object or array "
       "expected.\n",
       "ok [1]"},
      {"stackLimit", "3", "2", "[[1]]", "ok [[1]]", "throws"},
  };
  for (const Row& row : rows) {
    for (const char* setting : {row.off_, row.on_}) {
      // A new builder for each run keeps the other settings at their defaults, so a difference in
      // outcome comes from this key alone.
      Json::CharReaderBuilder builder;
      builder[row.key_] = api::fromJson(setting);
      std::string outcome;
      // Going over stackLimit throws instead of returning an error, so the exception is turned
      // into an outcome that can be compared. Other exception types are not caught.
      try {
        outcome = api::parseOutcome(builder, row.document_);
      } catch (const Json::RuntimeError&) {
        outcome = "throws";
      }
      const std::string name = std::string(row.key_) + "=" + setting;
      // This compares pointers, not text. It works because setting is a copy of one of the row's
      // two pointers, but the two texts of a row must differ: equal literals may share one
      // address, and both runs would then expect whenOn_.
      const char* expected = setting == row.on_ ? row.whenOn_ : row.whenOff_;
      CHECK_STRING_EQUAL(api::labelled(name, expected),
                         api::labelled(name, outcome));
    }
  }
}

// Known failure on 1.9.5: validate answers false for legal settings when
// the report value still holds an earlier report, although it promises true
// for legal settings (docs/api_cases.md).
CASE_FIXTURE(ReaderSettingTest, validateWithReusedReport) {
  Json::CharReaderBuilder reader;
  Json::StreamWriterBuilder writer;
  Json::Value readerReport;
  Json::Value writerReport;
  reader["bogus"] = 1;
  writer["bogus"] = 1;
  // These calls have to fail first, so that both reports hold bogus before the key is taken out.
  // With fresh reports the checks at the end would not cover reuse.
  CHECK_EQUAL(false, reader.validate(&readerReport));
  CHECK_EQUAL(false, writer.validate(&writerReport));
  reader.settings_.removeMember(std::string("bogus"));
  writer.settings_.removeMember(std::string("bogus"));
  CHECK_EQUAL(true, reader.validate(&readerReport));
  CHECK_EQUAL(true, writer.validate(&writerReport));
}

// Known failure on 1.9.5: with allowComments off, comments after an array
// element, after a member's value, before a key and after the root are
// still read as whitespace (docs/api_cases.md).
CASE_FIXTURE(ReaderSettingTest, allowCommentsOffRefusesEveryComment) {
  const char* const documents[] = {
      "/* c */ [1]",      "[/* c */ 1]",       "[1, /* c */ 2]",
      "[1 /* c */]",      "[1 // c\n]",        "{\"a\": 1 /* c */}",
      "{/* c */ \"a\": 1}", "[1] /* c */",
  };
  Json::CharReaderBuilder builder;
  builder["allowComments"] = false;
  for (const char* document : documents) {
    const std::string outcome = api::parseOutcome(builder, document);
    CHECK_STRING_EQUAL(api::labelled(document, "error"),
                       api::labelled(document, outcome.substr(0, outcome.find(' '))));
  }
}

void registerReaderSettingCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ReaderSettingTest, defaults);
  REGISTER_CASE(runner, ReaderSettingTest, strictMode);
  REGISTER_CASE(runner, ReaderSettingTest, validate);
  REGISTER_CASE(runner, ReaderSettingTest, eachSettingOnAndOff);
  REGISTER_CASE(runner, ReaderSettingTest, validateWithReusedReport);
  REGISTER_CASE(runner, ReaderSettingTest, allowCommentsOffRefusesEveryComment);
}
