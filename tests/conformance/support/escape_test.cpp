// Escaping bytes for reports, and reading them back.
#include "support/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace conformance {
namespace {

// Holds escapeBytes and unescapeBytes against each other: fixed pairs checked in both directions,
// then a string of all 256 byte values, then texts that unescapeBytes must refuse.
TEST(EscapeTest, KeepsPrintableAsciiAndNamesEverythingElse) {
  const struct {
    // A std::string and not a C string, as one case holds a zero byte.
    std::string bytes;
    std::string escaped;
  } cases[] = {
      {"[1, \"a\"]", "[1, \"a\"]"},
      {"a\\b", "a\\\\b"},
      {"\n\r\t", "\\n\\r\\t"},
      {std::string("\0\x1B\x7F", 3), "\\x00\\x1B\\x7F"},
      {"\xC3\xA9\xFF", "\\xC3\\xA9\\xFF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escapeBytes(c.bytes), c.escaped);
    std::string back;
    EXPECT_TRUE(unescapeBytes(c.escaped, back)) << c.escaped;
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(EscapeTest, EveryByteComesBack) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  const std::string escaped = escapeBytes(all);
  // Where char is signed, bytes from 0x80 up are negative and fail the first comparison, so they
  // are caught too.
  for (char byte : escaped) EXPECT_TRUE(byte >= 0x20 && byte < 0x7F);
  std::string back;
  ASSERT_TRUE(unescapeBytes(escaped, back));
  EXPECT_EQ(back, all);
}

TEST(EscapeTest, RefusesTextNotInEscapedForm) {
  // A lone backslash, an unknown letter, a missing or wrong hex digit, lowercase hex digits, and
  // raw bytes that should have been escaped.
  for (const std::string& text :
       {std::string("a\\"), std::string("\\q"), std::string("\\x4"),
        std::string("\\x4g"), std::string("\\xab"), std::string("a\nb"),
        std::string("\xC3\xA9")}) {
    std::string bytes;
    EXPECT_FALSE(unescapeBytes(text, bytes)) << escapeBytes(text);
  }
}

} // namespace
} // namespace conformance
