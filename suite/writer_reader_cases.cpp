// Cases at positions 28 to 35 of the suite's registration order: null roots
// with placeholders dropped, zero bytes through the stream writer, and the
// classic reader's offsets and error reports.
#include "case_groups.h"
#include "fixtures.h"

#include <string>
#include <vector>
SUITE_DEPRECATED_CALLS_BEGIN
CASE_FIXTURE(WriterTest, dropNullPlaceholders) {
  Json::FastWriter writer;
  Json::Value nullValue;
  CHECK_TRUE(writer.write(nullValue) == "null\n");

  writer.dropNullPlaceholders();
  CHECK_TRUE(writer.write(nullValue) == "\n");
}

CASE_FIXTURE(StreamWriterTest, dropNullPlaceholders) {
  Json::StreamWriterBuilder b;
  Json::Value nullValue;
  b.settings_["dropNullPlaceholders"] = false;
  CHECK_TRUE(Json::writeString(b, nullValue) == "null");
  // The builder's settings are read again at every write.
  b.settings_["dropNullPlaceholders"] = true;
  CHECK_TRUE(Json::writeString(b, nullValue) == "");
}

CASE_FIXTURE(StreamWriterTest, writeZeroes) {
  // The explicit length takes in the literal's terminating zero.
  std::string binary("hi", 3);
  CHECK_EQUAL(3, binary.length());
  std::string expected("\"hi\\u0000\""); // the zero as a JSON escape
  Json::StreamWriterBuilder b;
  {
    Json::Value root;
    root = binary;
    CHECK_STRING_EQUAL(binary, root.asString());
    std::string out = Json::writeString(b, root);
    CHECK_EQUAL(expected.size(), out.size());
    CHECK_STRING_EQUAL(expected, out);
  }
  {
    Json::Value root;
    root["top"] = binary;
    CHECK_STRING_EQUAL(binary, root["top"].asString());
    std::string out = Json::writeString(b, root["top"]);
    CHECK_STRING_EQUAL(expected, out);
  }
}

// Each document goes to the reader as a temporary string made at the call.

CASE_FIXTURE(ReaderTest, parseWithNoErrors) {
  Json::Reader reader;
  Json::Value root;
  bool ok = reader.parse("{ \"property\" : \"value\" }", root, true);
  CHECK_TRUE(ok);
  CHECK_TRUE(reader.getFormattedErrorMessages().size() == 0);
  CHECK_TRUE(reader.getStructuredErrors().size() == 0);
}

CASE_FIXTURE(ReaderTest, parseWithNoErrorsTestingOffsets) {
  Json::Reader reader;
  Json::Value root;
  bool ok = reader.parse("{ \"property\" : [\"value\", \"value2\"], \"obj\" : "
                         "{ \"nested\" : 123, \"bool\" : true}, \"null\" : "
                         "null, \"false\" : false }",
                         root, true);
  CHECK_TRUE(ok);
  CHECK_TRUE(reader.getFormattedErrorMessages().size() == 0);
  CHECK_TRUE(reader.getStructuredErrors().size() == 0);
  CHECK_TRUE(root["property"].getOffsetStart() == 15);
  CHECK_TRUE(root["property"].getOffsetLimit() == 34);
  CHECK_TRUE(root["property"][0].getOffsetStart() == 16);
  CHECK_TRUE(root["property"][0].getOffsetLimit() == 23);
  CHECK_TRUE(root["property"][1].getOffsetStart() == 25);
  CHECK_TRUE(root["property"][1].getOffsetLimit() == 33);
  CHECK_TRUE(root["obj"].getOffsetStart() == 44);
  CHECK_TRUE(root["obj"].getOffsetLimit() == 76);
  CHECK_TRUE(root["obj"]["nested"].getOffsetStart() == 57);
  CHECK_TRUE(root["obj"]["nested"].getOffsetLimit() == 60);
  CHECK_TRUE(root["obj"]["bool"].getOffsetStart() == 71);
  CHECK_TRUE(root["obj"]["bool"].getOffsetLimit() == 75);
  CHECK_TRUE(root["null"].getOffsetStart() == 87);
  CHECK_TRUE(root["null"].getOffsetLimit() == 91);
  CHECK_TRUE(root["false"].getOffsetStart() == 103);
  CHECK_TRUE(root["false"].getOffsetLimit() == 108);
  CHECK_TRUE(root.getOffsetStart() == 0);
  CHECK_TRUE(root.getOffsetLimit() == 110);
}

// In the failing cases below, at(0) throws on an empty error list, so a
// missing error ends the case instead of reading past the list.

CASE_FIXTURE(ReaderTest, parseWithOneError) {
  Json::Reader reader;
  Json::Value root;
  bool ok = reader.parse("{ \"property\" :: \"value\" }", root, true);
  CHECK_TRUE(!ok);
  CHECK_TRUE(reader.getFormattedErrorMessages() ==
             "* Line 1, Column 15\n  Syntax error: value, object or array "
             "expected.\n");
  std::vector<Json::Reader::StructuredError> errors =
      reader.getStructuredErrors();
  CHECK_TRUE(errors.size() == 1);
  CHECK_TRUE(errors.at(0).offset_start == 14);
  CHECK_TRUE(errors.at(0).offset_limit == 15);
  CHECK_TRUE(errors.at(0).message ==
             "Syntax error: value, object or array expected.");
}

CASE_FIXTURE(ReaderTest, parseChineseWithOneError) {
  Json::Reader reader;
  Json::Value root;
  // Two 3-byte UTF-8 characters in the key: the column counts bytes.
  bool ok = reader.parse("{ \"pr\xe4\xbd\x90\xe8\x97\xa4"
                         "erty\" :: \"value\" }",
                         root, true);
  CHECK_TRUE(!ok);
  CHECK_TRUE(reader.getFormattedErrorMessages() ==
             "* Line 1, Column 19\n  Syntax error: value, object or array "
             "expected.\n");
  std::vector<Json::Reader::StructuredError> errors =
      reader.getStructuredErrors();
  CHECK_TRUE(errors.size() == 1);
  CHECK_TRUE(errors.at(0).offset_start == 18);
  CHECK_TRUE(errors.at(0).offset_limit == 19);
  CHECK_TRUE(errors.at(0).message ==
             "Syntax error: value, object or array expected.");
}

CASE_FIXTURE(ReaderTest, parseWithDetailError) {
  Json::Reader reader;
  Json::Value root;
  bool ok = reader.parse("{ \"property\" : \"v\\alue\" }", root, true);
  CHECK_TRUE(!ok);
  CHECK_TRUE(reader.getFormattedErrorMessages() ==
             "* Line 1, Column 16\n  Bad escape sequence in string\nSee "
             "Line 1, Column 20 for detail.\n");
  std::vector<Json::Reader::StructuredError> errors =
      reader.getStructuredErrors();
  CHECK_TRUE(errors.size() == 1);
  CHECK_TRUE(errors.at(0).offset_start == 15);
  CHECK_TRUE(errors.at(0).offset_limit == 23);
  CHECK_TRUE(errors.at(0).message == "Bad escape sequence in string");
}

void registerWriterReaderCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, WriterTest, dropNullPlaceholders);
  REGISTER_CASE(runner, StreamWriterTest, dropNullPlaceholders);
  REGISTER_CASE(runner, StreamWriterTest, writeZeroes);
  REGISTER_CASE(runner, ReaderTest, parseWithNoErrors);
  REGISTER_CASE(runner, ReaderTest, parseWithNoErrorsTestingOffsets);
  REGISTER_CASE(runner, ReaderTest, parseWithOneError);
  REGISTER_CASE(runner, ReaderTest, parseChineseWithOneError);
  REGISTER_CASE(runner, ReaderTest, parseWithDetailError);
}
SUITE_DEPRECATED_CALLS_END
