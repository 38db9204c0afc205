// The value as the library holds it, for records' "Read as" line.
#include "checks/value_text.h"

#include <json/json.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

Json::Value read(const std::string& text) {
  Json::CharReaderBuilder builder;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value value;
  std::string errors;
  EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors))
      << text << ": " << errors;
  return value;
}

// Strings keep their bytes, unescaped: what the library holds, not what
// its writer prints (\ufffd for FF).
TEST(ValueNotationTest, ShowsTheValueTheLibraryHolds) {
  const struct {
    std::string document;
    std::string notation;
  } rows[] = {
      {"[\"\xFF\"]", "[\"\xFF\"]"},
      {"[\"\\u00e9\\/\"]", "[\"\xC3\xA9/\"]"},
      {"[\"a\\u0000b\"]", std::string("[\"a\0b\"]", 7)},
      {"{\"b\" : [1, 2.5, -0.0, 1e0], \"a\":{\"\":null}}",
       "{\"a\":{\"\":null},\"b\":[1,2.5,-0.0,1.0]}"},
      {"[true,false,[],{},18446744073709551615,-9223372036854775808]",
       "[true,false,[],{},18446744073709551615,-9223372036854775808]"},
      {"\"top\"", "\"top\""},
      {"0.1", "0.1"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(conformance::valueNotation(read(row.document)), row.notation) << row.document;
}

} // namespace
