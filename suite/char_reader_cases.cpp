// Cases at positions 36 to 51 of the suite's registration order: the
// configurable char reader, its nesting limit, strict mode, content after the
// root value, and the optional syntax features.
#include "case_groups.h"
#include "fixtures.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

// Every reader is made after the settings change it is meant to see. Each
// reader is owned by a unique_ptr so that it is released also when a parse
// throws.

CASE_FIXTURE(CharReaderTest, parseWithNoErrors) {
  // The builder is left at its defaults, so this is the baseline for the cases that change a
  // setting.
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  Json::Value root;
  char const doc[] = "{ \"property\" : \"value\" }";
  // parse takes a begin and an end pointer. Adding strlen leaves the literal's terminating zero
  // outside the document.
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(ok);
  CHECK_TRUE(errs.size() == 0);
}

CASE_FIXTURE(CharReaderTest, parseWithNoErrorsTestingOffsets) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  Json::Value root;
  // Mixes an array, a nested object, a number, booleans and null in one document. The checks cover
  // acceptance and the empty error text, not the parsed values.
  char const doc[] = "{ \"property\" : [\"value\", \"value2\"], \"obj\" : "
                     "{ \"nested\" : 123, \"bool\" : true}, \"null\" : "
                     "null, \"false\" : false }";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(ok);
  CHECK_TRUE(errs.size() == 0);
}

CASE_FIXTURE(CharReaderTest, parseWithOneError) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  Json::Value root;
  char const doc[] = "{ \"property\" :: \"value\" }";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(!ok);
  // Columns count from 1. The key with its quotes fills columns 3 to 12, the first colon is at 14,
  // and the second, where a value should start, is at 15.
  CHECK_TRUE(errs ==
             "* Line 1, Column 15\n  Syntax error: value, object or array "
             "expected.\n");
}

// The key's literal is split before "erty" because a hex escape takes in every hex digit that
// follows it, and "e" is one.
CASE_FIXTURE(CharReaderTest, parseChineseWithOneError) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  Json::Value root;
  // Two 3-byte UTF-8 characters in the key: the column counts bytes.
  char const doc[] = "{ \"pr\xe4\xbd\x90\xe8\x97\xa4"
                     "erty\" :: \"value\" }";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(!ok);
  // The key is 12 bytes long instead of the 8 of "property", so the second colon moves from column
  // 15 to 19. Counted in characters it would be column 15 again, since the key has 8 characters.
  CHECK_TRUE(errs ==
             "* Line 1, Column 19\n  Syntax error: value, object or array "
             "expected.\n");
}

CASE_FIXTURE(CharReaderTest, parseWithDetailError) {
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  Json::Value root;
  // The doubled backslash puts a backslash and an "a" into the document, which is not an escape
  // that JSON knows.
  char const doc[] = "{ \"property\" : \"v\\alue\" }";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(!ok);
  // The message holds two places. Column 16 is the opening quote of the string; column 20 is the
  // position just after the bad escape, whose backslash is at 18 and whose letter is at 19.
  CHECK_TRUE(errs ==
             "* Line 1, Column 16\n  Bad escape sequence in string\nSee "
             "Line 1, Column 20 for detail.\n");
}

CASE_FIXTURE(CharReaderTest, parseWithStackLimit) {
  Json::CharReaderBuilder b;
  Json::Value root;
  // An object holding a string: two levels of nesting.
  char const doc[] = "{ \"property\" : \"value\" }";
  {
    // The limit equals the depth of the document, so this is the smallest value that still parses.
    // The object takes the first level and its member's value the second.
    b.settings_["stackLimit"] = 2;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL("value", root["property"]);
  }
  {
    // A reader keeps the settings it was created with, so the lower limit needs a new reader.
    b.settings_["stackLimit"] = 1;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    // Exceeding the limit is thrown, not returned as false with a message, so there is no result
    // or error text to check.
    CHECK_THROWS(reader->parse( doc, doc + std::strlen(doc), &root, &errs));
  }
}

CASE_FIXTURE(CharReaderStrictModeTest, dupKeys) {
  Json::CharReaderBuilder b;
  Json::Value root;
  char const doc[] =
      "{ \"property\" : \"value\", \"key\" : \"val1\", \"key\" : \"val2\" }";
  // strictMode replaces the settings, rejectDupKeys among them, so it has to run before
  // newCharReader.
  Json::CharReaderBuilder::strictMode(&b.settings_);
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(!ok);
  // Column 41 is the opening quote of the second "key", not its value: the duplicate is reported
  // as soon as the name has been read.
  CHECK_STRING_EQUAL("* Line 1, Column 41\n" "  Duplicate key: 'key'\n", errs);
  // The first of the duplicates is kept.
  CHECK_EQUAL("val1", root["key"]);
}

CASE_FIXTURE(CharReaderFailIfExtraTest, issue164) {
  Json::CharReaderBuilder b;
  Json::Value root;
  // A string root followed by extra text that starts with the colon.
  char const doc[] = " \"property\" : \"value\" }";
  {
    // With the rule off, the parser stops after the first complete value. The colon and everything
    // after it are ignored, and errs stays empty.
    b.settings_["failIfExtra"] = false;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL("property", root);
  }
  {
    b.settings_["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(!ok);
    // Column 13 is the colon: the string with its quotes covers columns 2 to 11 and a space
    // follows.
    CHECK_STRING_EQUAL(errs, "* Line 1, Column 13\n"
                             "  Extra non-whitespace after JSON value.\n");
    // The root value is delivered even though the parse failed.
    CHECK_EQUAL("property", root);
  }
  {
    // Strict mode turns the rule back on.
    b.settings_["failIfExtra"] = false;
    // Strict mode also demands an array or object as root, which this string is not. The expected
    // text still holds a single error, because the check for extra content comes first and ends
    // the parse.
    Json::CharReaderBuilder::strictMode(&b.settings_);
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    std::string errs;
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(!ok);
    CHECK_STRING_EQUAL(errs, "* Line 1, Column 13\n"
                             "  Extra non-whitespace after JSON value.\n");
    CHECK_EQUAL("property", root);
  }
}

CASE_FIXTURE(CharReaderFailIfExtraTest, issue107) {
  Json::CharReaderBuilder b;
  Json::Value root;
  // A number directly followed by a colon: the value ends at column 1 without any whitespace, and
  // the extra content starts at column 2.
  char const doc[] = "1:2:3";
  b.settings_["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(!ok);
  // The document has two stray colons but gives one error, since the parse ends at the first extra
  // token.
  CHECK_STRING_EQUAL("* Line 1, Column 2\n"
                     "  Extra non-whitespace after JSON value.\n",
                     errs);
  // The number read before the error is still delivered in root.
  CHECK_EQUAL(1, root.asInt());
}

// A comment after the root value is not extra content.

CASE_FIXTURE(CharReaderFailIfExtraTest, commentAfterObject) {
  Json::CharReaderBuilder b;
  Json::Value root;
  b.settings_["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  // Two line comments follow the object, so skipping just one of them would leave the second as
  // extra content.
  char const doc[] = "{ \"property\" : \"value\" } //trailing\n//comment\n";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(ok);
  CHECK_STRING_EQUAL("", errs);
  CHECK_EQUAL("value", root["property"]);
}

CASE_FIXTURE(CharReaderFailIfExtraTest, commentAfterArray) {
  Json::CharReaderBuilder b;
  Json::Value root;
  b.settings_["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  // The same two comments after an array root, where the closing bracket ends the value.
  char const doc[] = "[ \"property\" , \"value\" ] //trailing\n//comment\n";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(ok);
  CHECK_STRING_EQUAL("", errs);
  // Reads the last element, which shows that the array was complete before the comments were
  // skipped.
  CHECK_EQUAL("value", root[1u]);
}

CASE_FIXTURE(CharReaderFailIfExtraTest, commentAfterBool) {
  Json::CharReaderBuilder b;
  Json::Value root;
  b.settings_["failIfExtra"] = true;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  std::string errs;
  // Here the root is a bare word and the comment a block one. It spans a line break and ends
  // exactly at the end of the document, with no line feed after it.
  char const doc[] = " true /*trailing\ncomment*/";
  bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
  CHECK_TRUE(ok);
  CHECK_STRING_EQUAL("", errs);
  CHECK_EQUAL(true, root.asBool());
}

// One reader per case, made after its only setting change, parses every
// document into the same root and errs.

CASE_FIXTURE(CharReaderAllowDropNullTest, issue178) {
  Json::CharReaderBuilder b;
  // With this setting a missing value counts as null. In an array, each comma then separates two
  // elements, whether written or not, so the size is the number of commas plus one.
  b.settings_["allowDroppedNullPlaceholders"] = true;
  Json::Value root;
  std::string errs;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  {
    // The value is missing before a comma, so the parser has to go on and still read "b".
    char const doc[] = "{\"a\":,\"b\":true}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    // The default passed to get is true, so a member that was left out altogether would fail this
    // check; "a" has to exist and be null.
    CHECK_EQUAL(Json::nullValue, root.get("a", true));
  }
  {
    // The value is missing before the closing brace instead of before a comma.
    char const doc[] = "{\"a\":}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(1u, root.size());
    CHECK_EQUAL(Json::nullValue, root.get("a", true));
  }
  {
    // The exception to counting commas: empty brackets mean no elements, not one dropped null.
    char const doc[] = "[]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL(0u, root.size());
    // Json::arrayValue converts to an empty array, so this compares type and content at once.
    CHECK_EQUAL(Json::arrayValue, root);
  }
  {
    // A written null gives one element, the counterpart to the empty array above.
    char const doc[] = "[null]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL(1u, root.size());
  }
  {
    // One comma with nothing on either side gives two nulls.
    char const doc[] = "[,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
  }
  {
    // Three commas, four nulls.
    char const doc[] = "[,,,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(4u, root.size());
  }
  {
    // A trailing comma after a written null still adds an element, so the size is 2 and not 1.
    char const doc[] = "[null,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
  }
  {
    // The dropped element now comes first, and the written null closes the array.
    char const doc[] = "[,null]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL(2u, root.size());
  }
  {
    char const doc[] = "[,,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(3u, root.size());
  }
  {
    // A written null followed by two dropped ones. This document and the next two move the written
    // null through all three places; the size stays 3.
    char const doc[] = "[null,,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(3u, root.size());
  }
  {
    char const doc[] = "[,null,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(3u, root.size());
  }
  {
    char const doc[] = "[,,null]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL(3u, root.size());
  }
  {
    // A nested empty array takes the first place, and the three commas after it add three nulls.
    // Its own brackets must not be taken for a dropped element.
    char const doc[] = "[[],,,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(4u, root.size());
    // Checking the position as well as the size shows that the dropped elements did not shift the
    // written one.
    CHECK_EQUAL(Json::arrayValue, root[0u]);
  }
  {
    // One dropped element in front moves the nested array to index 1.
    char const doc[] = "[,[],,]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(4u, root.size());
    CHECK_EQUAL(Json::arrayValue, root[1u]);
  }
  {
    // All three dropped elements come first, so the nested array is at index 3, the last place.
    char const doc[] = "[,,,[]]";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_TRUE(errs == "");
    CHECK_EQUAL(4u, root.size());
    CHECK_EQUAL(Json::arrayValue, root[3u]);
  }
}

CASE_FIXTURE(CharReaderAllowSingleQuotesTest, issue182) {
  Json::CharReaderBuilder b;
  // Set before the reader is made, so both documents below are parsed with single quotes allowed.
  b.settings_["allowSingleQuotes"] = true;
  Json::Value root;
  std::string errs;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  {
    // Mixes both quote styles in one object: the setting adds single quotes and leaves double ones
    // working.
    char const doc[] = "{'a':true,\"b\":true}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    // The default given to get is false, so a member lost in parsing would fail here.
    CHECK_EQUAL(true, root.get("a", false));
    CHECK_EQUAL(true, root.get("b", false));
  }
  {
    // Single quotes are now around values too, once after a single-quoted key and once after a
    // double-quoted one.
    char const doc[] = "{'a': 'x', \"b\":'y'}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    CHECK_STRING_EQUAL("x", root["a"].asString());
    CHECK_STRING_EQUAL("y", root["b"].asString());
  }
}

CASE_FIXTURE(CharReaderAllowZeroesTest, issue176) {
  Json::CharReaderBuilder b;
  // The setting exercised here is allowSingleQuotes, with the same two documents as in issue182.
  b.settings_["allowSingleQuotes"] = true;
  Json::Value root;
  std::string errs;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  {
    char const doc[] = "{'a':true,\"b\":true}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    CHECK_EQUAL(true, root.get("a", false));
    CHECK_EQUAL(true, root.get("b", false));
  }
  {
    char const doc[] = "{'a': 'x', \"b\":'y'}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    CHECK_STRING_EQUAL("x", root["a"].asString());
    CHECK_STRING_EQUAL("y", root["b"].asString());
  }
}

CASE_FIXTURE(CharReaderAllowSpecialFloatsTest, issue209) {
  Json::CharReaderBuilder b;
  // Off by default, because NaN and Infinity are not part of JSON.
  b.settings_["allowSpecialFloats"] = true;
  Json::Value root;
  std::string errs;
  std::unique_ptr<Json::CharReader> reader(b.newCharReader());
  {
    char const doc[] = "{\"a\":NaN,\"b\":Infinity,\"c\":-Infinity}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(3u, root.size());
    double n = root["a"].asDouble();
    // Only a NaN is unequal to itself.
    CHECK_TRUE(n != n);
    // The defaults given to get are 0.0, so a missing member cannot pass for an infinity.
    CHECK_EQUAL(std::numeric_limits<double>::infinity(), root.get("b", 0.0));
    CHECK_EQUAL(-std::numeric_limits<double>::infinity(), root.get("c", 0.0));
  }

  // Each document is accepted or rejected as its row says: the special
  // words are accepted, near misses of them rejected.
  struct TestData {
    // The source line of the row. All rows share one check inside a loop, so this number is what
    // identifies the row that failed.
    int line;
    bool ok;
    std::string in;
  };
  // Three of the sixteen rows are accepted: a plain number and the two infinities. The others put
  // a digit, a point or an underscore before the word, or drop its first letter.
  const TestData test_data[] = {
      {__LINE__, true, "{\"a\":9}"},
      {__LINE__, false, "{\"a\":0Infinity}"},
      {__LINE__, false, "{\"a\":1Infinity}"},
      {__LINE__, false, "{\"a\":9Infinity}"},
      {__LINE__, false, "{\"a\":0nfinity}"},
      {__LINE__, false, "{\"a\":1nfinity}"},
      {__LINE__, false, "{\"a\":9nfinity}"},
      {__LINE__, false, "{\"a\":nfinity}"},
      {__LINE__, false, "{\"a\":.nfinity}"},
      {__LINE__, false, "{\"a\":9nfinity}"},
      {__LINE__, false, "{\"a\":-nfinity}"},
      {__LINE__, true, "{\"a\":Infinity}"},
      {__LINE__, false, "{\"a\":.Infinity}"},
      {__LINE__, false, "{\"a\":_Infinity}"},
      {__LINE__, false, "{\"a\":_nfinity}"},
      {__LINE__, true, "{\"a\":-Infinity}"},
  };
  // The bound comes from the array's size, so an added row is picked up without a change here.
  for (std::size_t tdi = 0; tdi < sizeof(test_data) / sizeof(test_data[0]);
       ++tdi) {
    const TestData& td = test_data[tdi];
    // The end pointer comes from the string's size. The same reader serves all rows, so a rejected
    // document must not affect the next one.
    bool ok = reader->parse(td.in.data(), td.in.data() + td.in.size(), &root,
                            &errs);
    CHECK_TRUE(td.ok == ok) << "line:" << td.line << "\n"
                            << "  expected: {"
                            << "ok:" << td.ok << ", in:'" << td.in << "'"
                            << "}\n"
                            << "  actual: {"
                            << "ok:" << ok << "}\n";
  }

  {
    // Comes after the rejected rows on purpose of order: the same reader has to accept again, with
    // errs empty and root holding just these two members.
    char const doc[] = "{\"posInf\": Infinity, \"NegInf\": -Infinity}";
    bool ok = reader->parse(doc, doc + std::strlen(doc), &root, &errs);
    CHECK_TRUE(ok);
    CHECK_STRING_EQUAL("", errs);
    CHECK_EQUAL(2u, root.size());
    CHECK_EQUAL(std::numeric_limits<double>::infinity(),
                root["posInf"].asDouble());
    CHECK_EQUAL(-std::numeric_limits<double>::infinity(),
                root["NegInf"].asDouble());
  }
}

// The sixteen cases fill positions 36 to 51, so a case added or moved here shifts the numbers
// noted in case_groups.h.
void registerCharReaderCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, CharReaderTest, parseWithNoErrors);
  REGISTER_CASE(runner, CharReaderTest, parseWithNoErrorsTestingOffsets);
  REGISTER_CASE(runner, CharReaderTest, parseWithOneError);
  REGISTER_CASE(runner, CharReaderTest, parseChineseWithOneError);
  REGISTER_CASE(runner, CharReaderTest, parseWithDetailError);
  REGISTER_CASE(runner, CharReaderTest, parseWithStackLimit);
  REGISTER_CASE(runner, CharReaderStrictModeTest, dupKeys);
  REGISTER_CASE(runner, CharReaderFailIfExtraTest, issue164);
  REGISTER_CASE(runner, CharReaderFailIfExtraTest, issue107);
  REGISTER_CASE(runner, CharReaderFailIfExtraTest, commentAfterObject);
  REGISTER_CASE(runner, CharReaderFailIfExtraTest, commentAfterArray);
  REGISTER_CASE(runner, CharReaderFailIfExtraTest, commentAfterBool);
  REGISTER_CASE(runner, CharReaderAllowDropNullTest, issue178);
  REGISTER_CASE(runner, CharReaderAllowSingleQuotesTest, issue182);
  REGISTER_CASE(runner, CharReaderAllowZeroesTest, issue176);
  REGISTER_CASE(runner, CharReaderAllowSpecialFloatsTest, issue209);
}
