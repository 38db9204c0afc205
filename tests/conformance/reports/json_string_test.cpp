// Text in the JSON report: escaped, and invalid UTF-8 replaced.
#include "reports/json_report.h"
#include "support/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace conformance {
namespace {

TEST(JsonStringTest, EscapesAndReplacesInvalidUtf8) {
  const struct {
    std::string text;
    std::string literal;
  } cases[] = {
      {"plain", "\"plain\""},
      {"\"\\/", "\"\\\"\\\\/\""},
      {std::string("\n\t\0\x1F\x7F", 5), "\"\\n\\t\\u0000\\u001f\\u007f\""},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},            // not a lead byte
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},       // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},       // cut short
  };
  for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.literal) << escapeBytes(c.text);
}

} // namespace
} // namespace conformance
