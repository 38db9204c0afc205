/*
 * Names the first difference between a document and the text written from it. Both are cut into
 * tokens side by side, and the first pair that differs in kind or bytes is sorted by kind: numbers
 * are compared as doubles and by their digits, strings by the bytes they decode to. The scanner is
 * loose and does not check grammar; a malformed number or string shows up later, when it fails to
 * convert. Later differences are not looked at.
 */
#include "checks/text_change.h"

#include "checks/value_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace conformance {
namespace {

enum class TokenKind { End, Whitespace, String, Number, Other };

// The view points into the text being scanned, which must outlive the token.
struct Token {
  TokenKind kind_ = TokenKind::End;
  std::string_view text_;
};

bool isWhitespace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isNumberByte(char byte) {
  return (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' ||
         byte == '+' || byte == 'e' || byte == 'E';
}

// A string token runs to its closing quote (or the end of the text).
std::size_t stringEnd(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    // Steps over the escaped byte, so the quote in "a\"b" does not end the token: the scan goes
    // from the backslash at 2 to b at 4 and returns 6.
    if (text[i] == '\\') ++i;
    else if (text[i] == '"') return i + 1;
  }
  return text.size();
}

// Moves at past the token it returns. Unless the text has ended, that is at least one byte, which
// lets the caller's loop finish.
Token nextToken(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return Token();
  const std::size_t start = at;
  TokenKind kind = TokenKind::Other;
  if (isWhitespace(text[at])) {
    kind = TokenKind::Whitespace;
    while (at < text.size() && isWhitespace(text[at])) ++at;
  } else if (text[at] == '"') {
    kind = TokenKind::String;
    at = stringEnd(text, at);
  } else if (text[at] == '-' || (text[at] >= '0' && text[at] <= '9')) {
    kind = TokenKind::Number;
    while (at < text.size() && isNumberByte(text[at])) ++at;
  } else {
    // One byte per token: brackets, commas, and also letters, so true is four tokens.
    ++at;
  }
  return {kind, text.substr(start, at - start)};
}

bool readDouble(std::string_view text, double& value) {
  // from_chars: the worker's locale must not change what a number is.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole token must be used up, so 1-2 fails although 1 was read. A number too large for a
  // double, such as 1e400, fails as well.
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Digits of the mantissa without the zeros before and after: 1.0 and 100
// have one, 0.10000000000000001 seventeen.
std::size_t significantDigits(std::string_view number) {
  std::string digits;
  for (char byte : number.substr(0, number.find_first_of("eE")))
    if (byte >= '0' && byte <= '9') digits += byte;
  const std::size_t first = digits.find_first_not_of('0');
  // Zero in any form has no significant digits.
  if (first == std::string::npos) return 0;
  // For 0.0120 the digits are 00120; the first nonzero is at 2 and the last at 3, which gives 2.
  return digits.find_last_not_of('0') - first + 1;
}

bool isIntegerText(std::string_view number) {
  return number.find_first_of(".eE") == std::string_view::npos;
}

std::string numberChange(std::string_view before, std::string_view after) {
  double first = 0;
  double second = 0;
  // signbit tells -0.0 from 0.0, which compare equal. Two integer texts that differ are never the
  // same value, even if their doubles are: 9007199254740993 and 9007199254740992 both read as the
  // latter.
  const bool same = readDouble(before, first) && readDouble(after, second) &&
                    first == second && std::signbit(first) == std::signbit(second) &&
                    !(isIntegerText(before) && isIntegerText(after));
  if (!same) return "number: other value";
  // 0.10000000000000001 has 17 digits where 0.1 has one, so it is told as too long. For 1E2 as
  // 100.0 both counts are 1, and the last line applies.
  if (significantDigits(after) > significantDigits(realText(second)))
    return "number: more digits than the shortest that reads back";
  return "number: other form, same value";
}

int hexDigit(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

bool readHex4(std::string_view text, std::size_t at, std::uint32_t& unit) {
  // Fewer than four bytes left is a failure; this check keeps the loop inside the text.
  if (at + 4 > text.size()) return false;
  unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const int digit = hexDigit(text[i]);
    if (digit < 0) return false;
    // 00e9 builds up as 0, 0, 14, then 14 * 16 + 9 = 233, which is 0xE9.
    unit = unit * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

// Expects a point no higher than 0x10FFFF, which both a single escape and a joined pair satisfy.
// 0xE9 takes the two-byte form: C3 A9.
void appendUtf8(std::uint32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// A \u escape at text[at] (the backslash), a pair of surrogates as one code
// point; a lone surrogate as its own three bytes.
bool readUnicodeEscape(std::string_view text, std::size_t& at, std::string& out) {
  std::uint32_t unit = 0;
  if (!readHex4(text, at + 2, unit)) return false;
  at += 6;
  std::uint32_t low = 0;
  if (unit >= 0xD800 && unit < 0xDC00 && text.substr(at, 2) == "\\u" &&
      readHex4(text, at + 2, low) && low >= 0xDC00 && low < 0xE000) {
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    at += 6;
  }
  appendUtf8(unit, out);
  return true;
}

char shortEscape(char letter) {
  switch (letter) {
  case '"': return '"';
  case '\\': return '\\';
  case '/': return '/';
  case 'b': return '\b';
  case 'f': return '\f';
  case 'n': return '\n';
  case 'r': return '\r';
  case 't': return '\t';
  // No valid letter stands for a zero byte, so 0 can mean "not an escape".
  default: return 0;
  }
}

// The bytes a string token stands for; false when it is no whole string.
bool decodeString(std::string_view token, std::string& out) {
  if (token.size() < 2 || token.back() != '"') return false;
  // Drops the closing quote but keeps the opening one, hence the start at 1. If that last quote
  // was itself escaped, the text now ends in a lone backslash and the loop returns false.
  const std::string_view text = token.substr(0, token.size() - 1);
  std::size_t at = 1;
  while (at < text.size()) {
    if (text[at] != '\\') {
      out += text[at++];
    } else if (at + 1 < text.size() && text[at + 1] == 'u') {
      if (!readUnicodeEscape(text, at, out)) return false;
    } else if (at + 1 < text.size() && shortEscape(text[at + 1]) != 0) {
      out += shortEscape(text[at + 1]);
      at += 2;
    } else {
      return false;
    }
  }
  return true;
}

std::string stringChange(std::string_view before, std::string_view after) {
  std::string first;
  std::string second;
  if (decodeString(before, first) && decodeString(after, second) && first == second)
    return "string: escaped differently";
  return "string: other bytes";
}

std::string tokenChange(const Token& before, const Token& after) {
  // One side is enough: for "[1, 2]" against "[1,2]" the space meets the 2, and that is a
  // whitespace change, not a changed number.
  if (before.kind_ == TokenKind::Whitespace || after.kind_ == TokenKind::Whitespace)
    return "whitespace";
  if (before.kind_ == TokenKind::Number && after.kind_ == TokenKind::Number)
    return numberChange(before.text_, after.text_);
  if (before.kind_ == TokenKind::String && after.kind_ == TokenKind::String)
    return stringChange(before.text_, after.text_);
  return "other";
}

} // namespace

std::string describeTextChange(std::string_view document, std::string_view written) {
  std::size_t inDocument = 0;
  std::size_t inWritten = 0;
  for (;;) {
    const Token before = nextToken(document, inDocument);
    const Token after = nextToken(written, inWritten);
    // Must come before the comparison: two End tokens are equal and would keep the loop going
    // forever. If just one text has ended, the kinds differ and the next test catches it.
    if (before.kind_ == TokenKind::End && after.kind_ == TokenKind::End)
      return "same text";
    if (before.kind_ != after.kind_ || before.text_ != after.text_)
      return tokenChange(before, after);
  }
}

} // namespace conformance
