// The RFC 8259 recogniser that separates the reference's limits from its
// refusals: every production both ways.
#include "checks/rfc8259_grammar.h"
#include "checks/text_traits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using conformance::brokenRule;
using conformance::isJsonText;

bool isText(const std::string& bytes) {
  return isJsonText(bytes.data(), bytes.size());
}

TEST(Rfc8259Grammar, AcceptsEveryProduction) {
  const std::string texts[] = {
      "0", "-0", "7", "-12", "1.5", "-0.0e0", "1E2", "1e+3", "1e-3",
      "1.25E-007", " \t\n\r1 \t\n\r", "true", "false", "null", "[]", "{}",
      "[ ]", "{ }", "[1,[2,{}],\"x\"]", "{\"a\":{\"b\":[]},\"a\":0}",
      "{ \"a\" : 1 , \"b\" : [ ] }", "\"\"",
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00aF\\u0000\"", "\"\\ud83d\\uDE00\"",
      "\"\\uD7FF\\uE000\\uFFFF\"", "\"\x7f\"",
      // U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000, U+10FFFF
      "\"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
      "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\"",
      std::string(100000, '[') + std::string(100000, ']'),
      "1" + std::string(1000, '0') + "e-99999999999999999999",
  };
  for (const std::string& text : texts)
    EXPECT_TRUE(isText(text)) << text.substr(0, 60);
}

TEST(Rfc8259Grammar, RefusesNearMisses) {
  const std::string texts[] = {
      // documents and whitespace
      "", " ", "1 2", "\f1", "\xef\xbb\xbf" "1", std::string("1\0", 2),
      std::string("\0", 1),
      // numbers
      "01", "-01", "1.", ".1", "-", "+1", "1e", "1e+", "1.e1", "0x1", "1f",
      "-inf", "NaN",
      // literals
      "tru", "truex", "nul", "True", "nulll",
      // arrays and objects
      "[", "]", "[1,]", "[,1]", "[1 2]", "[1}", "{", "{\"a\"}", "{\"a\":}",
      "{\"a\":1,}", "{1:2}", "{\"a\" 1}", "{\"a\":1]", "{'a':1}",
      std::string(100000, '[') + std::string(99999, ']'),
      // strings and escapes
      "\"abc", "\"\x01\"", "\"\x1f\"", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"",
      "\"\\U0041\"", "\"\\", "\"\\u",
      // surrogate escapes other than high-low pairs
      "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"\\ud800\\n\"",
      "\"\\udc00\\ud800\"", "\"\\ud800\\ud800\"", "\"\\ud800",
      // UTF-8: stray, overlong, encoded surrogate, past U+10FFFF, truncated
      "\"\x80\"", "\"\xbf\"", "\"\xc0\x80\"", "\"\xc1\xbf\"",
      "\"\xe0\x9f\xbf\"", "\"\xed\xa0\x80\"", "\"\xf0\x8f\xbf\xbf\"",
      "\"\xf4\x90\x80\x80\"", "\"\xf5\x80\x80\x80\"", "\"\xff\"",
      "\"\xe2\x82\"", "\"\xe2\x82", "\"\xc3\x28\"",
  };
  for (const std::string& text : texts)
    EXPECT_FALSE(isText(text)) << text.substr(0, 60);
}

// The first rule broken names the fault, the same wherever it is; a text
// breaks no rule.
TEST(Rfc8259Grammar, NamesTheFirstRuleBroken) {
  const std::pair<std::string, std::string> cases[] = {
      {"[1]", ""},
      {"", "empty text"},
      {" ", "no value"},
      {"01", "number: leading zero"},
      {"[-01]", "number: leading zero"},
      {"{\"a\":[00]}", "number: leading zero"},
      {"[1.]", "number: no digit after the point"},
      {".5", "number: no digit before the point"},
      {"+1", "number: plus sign"},
      {"1e+", "number: no digit in the exponent"},
      {"-", "number: no digit after the minus"},
      {"0x1", "number: hexadecimal"},
      {"NaN", "literal: unknown word"},
      {"[truex]", "literal: unknown word"},
      {"[1,]", "array: comma before the close"},
      {"{\"a\":1,}", "object: comma before the close"},
      {"[1 2]", "array: no comma between values"},
      {"{a:1}", "object: unquoted name"},
      {"{'a':1}", "object: name in single quotes"},
      {"{\"a\" 1}", "object: no colon after the name"},
      {"[1", "array: not closed"},
      {"1 2", "text after the value"},
      {std::string("1\0", 2), "text after the value: zero byte"},
      {"[1]/**/", "comment"},
      {"[/**/1]", "comment"},
      {"\xef\xbb\xbf" "1", "byte order mark"},
      {"\f1", "whitespace: other than space, tab, line feed, return"},
      {"\"a\x01\"", "string: unescaped control character"},
      {"\"\\x\"", "string: invalid escape"},
      {"\"\\u12G4\"", "string: \\u escape without four hex digits"},
      {"\"\\udc00\"", "string: lone surrogate escape"},
      {"\"\\ud800\\u0041\"", "string: lone surrogate escape"},
      {"\"abc", "string: not closed"},
      {"'a'", "string: single quotes"},
      {"\"\xc0\x80\"", "string: invalid UTF-8 (overlong form)"},
      {"\"\xe0\x9f\xbf\"", "string: invalid UTF-8 (overlong form)"},
      {"\"\xed\xa0\x80\"", "string: invalid UTF-8 (encoded surrogate)"},
      {"\"\xf4\x90\x80\x80\"", "string: invalid UTF-8 (past U+10FFFF)"},
      {"\"\x80\"", "string: invalid UTF-8 (continuation byte without a lead)"},
      {"\"\xff\"", "string: invalid UTF-8 (byte never in UTF-8)"},
      {"\"\xe2\x82\"", "string: invalid UTF-8 (truncated sequence)"},
      // the first fault from the front decides
      {"[01, 1.]", "number: leading zero"},
  };
  for (const auto& [text, rule] : cases)
    EXPECT_EQ(brokenRule(text.data(), text.size()), rule) << text;
}

} // namespace

namespace conformance {
namespace {

// What parsers commonly refuse of a JSON text: each trait at its bound and
// just inside it, and several at once in their one order.
TEST(TextTraits, NameWhatParsersCommonlyRefuse) {
  const std::string deep = std::string(33, '[') + std::string(33, ']');
  const std::string deepEnough = std::string(32, '[') + std::string(32, ']');
  const struct {
    std::string text;
    const char* traits;
  } cases[] = {
      {"[1,{\"a\":\"b\"}]", ""},
      {" 1", "scalar at the top"},
      {"\"x\"", "scalar at the top"},
      {deepEnough, ""},
      {deep, "nesting: 33 levels, value depth: 33"},
      {"[" + deepEnough + "]", "nesting: 33 levels, value depth: 33"},
      {std::string(32, '[') + "1" + std::string(32, ']'), "value depth: 33"},
      {std::string(32, '[') + "{\"a\":1}" + std::string(32, ']'), "nesting: 33 levels, value depth: 34"},
      {"[\"a\\u0000\"]", "U+0000 escaped"},
      {"[\"\\\\u0000\"]", ""},  // an escaped backslash, then text
      {"[1.7976931348623157e308]", ""},
      {"[1.8e308]", "number beyond a double"},
      {"[-1e400]", "number beyond a double, number: exponent over 308"},
      {"[1" + std::string(400, '0') + "]",
       "number beyond a double, number: integer part beyond a double, integer over 2^63-1"},
      {"[1" + std::string(400, '0') + "e-390]", "number: integer part beyond a double"},
      {"[1e400]", "number beyond a double, number: exponent over 308"},
      {"[0.1e309]", ""},  // 309 less one digit after the point
      {"[1e-400]", ""},
      {"[0e1000]", "number: exponent over 308"},
      {"[1e308]", ""},
      {"[9223372036854775807,-9223372036854775808]", ""},
      {"[9223372036854775808]", "integer over 2^63-1"},
      {"[-9223372036854775809]", "integer below -2^63"},
      {"[9223372036854775808.0]", ""},
      {"-9223372036854775809", "scalar at the top, integer below -2^63"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(textTraits(row.text.data(), row.text.size()), row.traits) << row.text;
}

} // namespace
} // namespace conformance
