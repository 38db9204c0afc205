// FastWriter and its options: null placeholders dropped, the YAML-style
// space after a colon, and the line feed at the end.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <string>

// 1.9.4 marks this writer deprecated; exercising it is the point.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

enum Option { kDropNull = 1, kYaml = 2, kNoLineFeed = 4 };

std::string fastWrite(int options, const Json::Value& value) {
  Json::FastWriter writer;
  if (options & kDropNull) writer.dropNullPlaceholders();
  if (options & kYaml) writer.enableYAMLCompatibility();
  if (options & kNoLineFeed) writer.omitEndingLineFeed();
  return writer.write(value);
}

} // namespace

CASE_FIXTURE(FastWriterTest, optionsTable) {
  const Json::Value value =
      api::fromJson(R"({"a": null, "b": [1, null, "s"], "c": {}})");
  struct Row {
    const char* name_;
    int options_;
    const char* expected_;
  };
  const Row rows[] = {
      {"default", 0, "{\"a\":null,\"b\":[1,null,\"s\"],\"c\":{}}\n"},
      {"dropNullPlaceholders", kDropNull, "{\"a\":,\"b\":[1,,\"s\"],\"c\":{}}\n"},
      {"enableYAMLCompatibility", kYaml,
       "{\"a\": null,\"b\": [1,null,\"s\"],\"c\": {}}\n"},
      {"omitEndingLineFeed", kNoLineFeed,
       "{\"a\":null,\"b\":[1,null,\"s\"],\"c\":{}}"},
      {"all three", kDropNull | kYaml | kNoLineFeed,
       "{\"a\": ,\"b\": [1,,\"s\"],\"c\": {}}"},
  };
  for (const Row& row : rows)
    CHECK_STRING_EQUAL(api::labelled(row.name_, row.expected_),
                       api::labelled(row.name_, fastWrite(row.options_, value)));
}

// A lone null dropped leaves an empty document; scalars are written as the
// other writers write them.
CASE_FIXTURE(FastWriterTest, scalars) {
  CHECK_STRING_EQUAL("\n", fastWrite(kDropNull, Json::Value()));
  CHECK_STRING_EQUAL("null\n", fastWrite(0, Json::Value()));
  CHECK_STRING_EQUAL("-12", fastWrite(kNoLineFeed, Json::Value(-12)));
  CHECK_STRING_EQUAL("0.10000000000000001\n", fastWrite(0, Json::Value(0.1)));
  CHECK_STRING_EQUAL("\"\\u00e9\"\n", fastWrite(0, Json::Value("\xc3\xa9")));
}

void registerFastWriterCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, FastWriterTest, optionsTable);
  REGISTER_CASE(runner, FastWriterTest, scalars);
}
