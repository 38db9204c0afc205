// What XML 1.0 and HTML can hold is kept; everything else becomes a
// reference or \xNN.
#include "reports/markup/markup.h"

#include <gtest/gtest.h>

#include <string>

using conformance::escapeAttribute;
using conformance::escapeMarkup;

namespace {

TEST(MarkupTest, EscapesMarkupAndWhatNeitherFormatHolds) {
  const struct {
    std::string text;
    const char* escaped;
  } rows[] = {
      {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;"},
      {"]]>", "]]&gt;"},
      {"\\x41", "\\x41"},  // a backslash is plain text here
      {std::string("\0\x01\x1F\x7F", 4), "\\x00\\x01\\x1F\\x7F"},
      {"\t\n\r", "\t\n&#13;"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"\xC2\x85", "\\xC2\\x85"},            // U+0085, a C1 control
      {"\xC2\xA0", "\xC2\xA0"},              // U+00A0, the first after them
      {"\xC0\xAF", "\\xC0\\xAF"},            // overlong "/"
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},   // overlong, three bytes
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},   // a surrogate
      {"\xEF\xBF\xBE", "\\xEF\\xBF\\xBE"},   // U+FFFE
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},      // U+FFFD is a character
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xE2\x82", "\\xE2\\x82"},            // cut short
      {"\xE2\x82<", "\\xE2\\x82&lt;"},       // cut short by markup
      {"\xFF\xFE", "\\xFF\\xFE"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.escaped, escapeMarkup(row.text)) << row.escaped;
}

TEST(MarkupTest, AttributesKeepTabsAndLineBreaksAsReferences) {
  EXPECT_EQ("a&#9;b&#10;c&#13;&quot;", escapeAttribute("a\tb\nc\r\""));
}

} // namespace
