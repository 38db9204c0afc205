// The indented writers StyledWriter and StyledStreamWriter: their output on
// a table of values, where short arrays stay on one line and arrays of
// containers or past the right margin break, and their indentation.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <sstream>
#include <string>

// 1.9.4 marks these writers deprecated; exercising them is the point.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

struct Row {
  const char* document_;
  const char* styled_;       // StyledWriter: three spaces
  const char* styledStream_; // StyledStreamWriter("  "): a container
                             // after a key starts on a line of its own
};

// Forty strings of six characters: past the right margin of 74 columns.
std::string longArray() {
  std::string document = "[";
  for (int i = 0; i < 12; ++i)
    document += std::string(i ? "," : "") + "\"abcdef\"";
  return document + "]";
}

const Row kRows[] = {
    {"null", "null\n", "null\n"},
    {"-7", "-7\n", "-7\n"},
    {"1.5", "1.5\n", "1.5\n"},
    {R"("s\"")", "\"s\\\"\"\n", "\"s\\\"\"\n"},
    {"[]", "[]\n", "[]\n"},
    {"{}", "{}\n", "{}\n"},
    {"[1, true, \"x\"]", "[ 1, true, \"x\" ]\n", "[ 1, true, \"x\" ]\n"},
    {"[[]]", "[ [] ]\n", "[ [] ]\n"},
    {"[[1]]", "[\n   [ 1 ]\n]\n", "[\n  [ 1 ]\n]\n"},
    {R"({"b": 1, "a": [2, {}]})",
     "{\n   \"a\" : [ 2, {} ],\n   \"b\" : 1\n}\n",
     "{\n  \"a\" : [ 2, {} ],\n  \"b\" : 1\n}\n"},
    {R"({"o": {"p": [1, {"q": null}]}})",
     "{\n   \"o\" : {\n      \"p\" : [\n         1,\n         {\n"
     "            \"q\" : null\n         }\n      ]\n   }\n}\n",
     "{\n  \"o\" : \n  {\n    \"p\" : \n    [\n      1,\n      {\n"
     "        \"q\" : null\n      }\n    ]\n  }\n}\n"},
};

} // namespace

CASE_FIXTURE(StyledWriterTest, styledWriterTable) {
  Json::StyledWriter writer;
  for (const Row& row : kRows)
    CHECK_STRING_EQUAL(
        api::labelled(row.document_, row.styled_),
        api::labelled(row.document_, writer.write(api::fromJson(row.document_))));
}

CASE_FIXTURE(StyledWriterTest, styledStreamWriterTable) {
  Json::StyledStreamWriter writer("  ");
  for (const Row& row : kRows) {
    std::ostringstream out;
    writer.write(out, api::fromJson(row.document_));
    CHECK_STRING_EQUAL(api::labelled(row.document_, row.styledStream_),
                       api::labelled(row.document_, out.str()));
  }
}

// An array too wide for the right margin gets one element per line.
CASE_FIXTURE(StyledWriterTest, wideArrayBreaks) {
  const Json::Value value = api::fromJson(longArray());
  std::string perLine;
  for (int i = 0; i < 12; ++i)
    perLine += std::string(i ? ",\n" : "") + "@\"abcdef\"";
  std::string styled = "[\n" + perLine + "\n]\n";
  std::string stream = styled;
  for (std::string::size_type at; (at = styled.find('@')) != std::string::npos;)
    styled.replace(at, 1, "   ");
  for (std::string::size_type at; (at = stream.find('@')) != std::string::npos;)
    stream.replace(at, 1, "\t");
  CHECK_STRING_EQUAL(styled, Json::StyledWriter().write(value));
  std::ostringstream out;
  Json::StyledStreamWriter().write(out, value);
  CHECK_STRING_EQUAL(stream, out.str());
}

// One writer writes many documents: nothing of the previous one stays.
CASE_FIXTURE(StyledWriterTest, writerIsReusable) {
  Json::StyledWriter writer;
  Json::StyledStreamWriter streamWriter;
  const Json::Value nested = api::fromJson(R"({"a": [[1]]})");
  writer.write(nested);
  CHECK_STRING_EQUAL("[ 1 ]\n", writer.write(api::fromJson("[1]")));
  std::ostringstream first;
  std::ostringstream second;
  streamWriter.write(first, nested);
  streamWriter.write(second, api::fromJson("[1]"));
  CHECK_STRING_EQUAL("{\n\t\"a\" : \n\t[\n\t\t[ 1 ]\n\t]\n}\n", first.str());
  CHECK_STRING_EQUAL("[ 1 ]\n", second.str());
}

void registerStyledWriterCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, StyledWriterTest, styledWriterTable);
  REGISTER_CASE(runner, StyledWriterTest, styledStreamWriterTable);
  REGISTER_CASE(runner, StyledWriterTest, wideArrayBreaks);
  REGISTER_CASE(runner, StyledWriterTest, writerIsReusable);
}
