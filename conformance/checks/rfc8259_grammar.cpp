/*
 * Decides whether a run of bytes is one JSON text by the RFC 8259 grammar and, when it is not,
 * names the first rule broken and where. A single loop goes through the bytes once, guided by a
 * stack of open containers and a state for what may come next, so nesting uses heap memory and not
 * call depth. Names, strings, numbers and literals go to functions that move the same shared
 * position forward and record the broken rule before the loop gives up. Each query at the end
 * builds its own recogniser, because a walk uses up the position.
 */
#include "checks/rfc8259_grammar.h"

#include <string>
#include <vector>

namespace conformance {
namespace {

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

bool isLetter(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// Returns -1 for a byte that is no hex digit, which hexQuad relies on; 'a' gives 97 - 97 + 10 =
// 10.
int hexValue(unsigned char byte) {
  if (byte >= '0' && byte <= '9')
    return byte - '0';
  if (byte >= 'a' && byte <= 'f')
    return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F')
    return byte - 'A' + 10;
  return -1;
}

// Reads the text from the front; each function consumes one production and
// says whether it was there.
class Recogniser {
public:
  // The bytes are not copied, so they must outlive the object. They are read as unsigned, since
  // comparisons such as byte < 0x20 would also catch UTF-8 bytes where char is signed.
  Recogniser(const char* bytes, std::size_t size)
      : start_(reinterpret_cast<const unsigned char*>(bytes)), at_(start_),
        end_(at_ + size) {}

  bool text();
  // The rule the text broke first; empty while none.
  const std::string& rule() const { return rule_; }
  std::size_t offset() const { return offset_; }

private:
  // Keeps the first rule and the position at that moment, so call it before moving on. It returns
  // false so that callers can return its result directly.
  bool fail(const char* rule) {
    if (rule_.empty()) {
      rule_ = rule;
      offset_ = static_cast<std::size_t>(at_ - start_);
    }
    return false;
  }
  bool failInvalidValue();
  bool failAfterValue(unsigned char open);
  bool failName(bool afterComma);
  bool failUtf8(const unsigned char* lead);
  bool wellFormedSequence();
  void skipWhitespace();
  bool literal(const char* word);
  bool number();
  bool digits();
  bool string();
  bool escape();
  bool hexQuad(unsigned& value);
  bool utf8Sequence();
  bool continuation(unsigned char low, unsigned char high);

  const unsigned char* start_;
  const unsigned char* at_;
  const unsigned char* end_;
  std::string rule_;
  std::size_t offset_ = 0;  // where rule_ was found broken
};

// What may come next, between the tokens of the text.
enum class Expect { Value, ValueOrClose, Name, NameOrClose, AfterValue };

bool Recogniser::text() {
  // The innermost container is at the back. One byte per level and no fixed depth limit, so a
  // deeply nested text can still be found valid.
  std::vector<unsigned char> open;  // '[' or '{' of each open container
  Expect expect = Expect::Value;
  bool afterComma = false;  // the last token was a comma in a container
  if (end_ - at_ >= 3 && at_[0] == 0xEF && at_[1] == 0xBB && at_[2] == 0xBF)
    return fail("byte order mark");
  for (;;) {
    skipWhitespace();
    if (expect == Expect::AfterValue) {
      afterComma = false;
      if (open.empty()) {
        // A complete value at the top is a success only if nothing but whitespace follows it.
        if (at_ == end_) return true;
        if (*at_ == '\0') return fail("text after the value: zero byte");
        if (*at_ == '/') return fail("comment");
        return fail("text after the value");
      }
      if (at_ == end_)
        return fail(open.back() == '[' ? "array: not closed"
                                       : "object: not closed");
      const unsigned char close = open.back() == '[' ? ']' : '}';
      if (*at_ == close) {
        ++at_;
        // The state stays AfterValue, because the container just closed is itself a finished value
        // of the one around it.
        open.pop_back();
      } else if (*at_ == ',') {
        ++at_;
        afterComma = true;
        // Value and Name, not their OrClose forms: a close is allowed right after an open but not
        // after a comma.
        expect = open.back() == '[' ? Expect::Value : Expect::Name;
      } else {
        return failAfterValue(open.back());
      }
      continue;
    }
    // Everything below reads *at_, so the end must be ruled out first. Only a text of no bytes is
    // "empty text"; a single space gives "no value".
    if (at_ == end_) {
      if (open.empty()) return fail(at_ == start_ ? "empty text" : "no value");
      return fail(open.back() == '[' ? "array: not closed"
                                     : "object: not closed");
    }
    if (expect == Expect::Name || expect == Expect::NameOrClose) {
      if (expect == Expect::NameOrClose && *at_ == '}') {
        ++at_;
        open.pop_back();
        expect = Expect::AfterValue;
        continue;
      }
      if (*at_ != '"') return failName(afterComma);
      // The name and its colon are taken in one step, so no state is needed for the place between
      // them.
      if (!string()) return false;
      skipWhitespace();
      if (at_ == end_ || *at_ != ':') return fail("object: no colon after the name");
      ++at_;
      expect = Expect::Value;
      afterComma = false;
      continue;
    }
    // A value, or the close of an array just opened.
    const unsigned char byte = *at_;
    // Must come before the afterComma test: in [1,[]] the flag is still true from the outer comma
    // when the inner ] arrives, and that close is valid.
    if (expect == Expect::ValueOrClose && byte == ']') {
      ++at_;
      open.pop_back();
      expect = Expect::AfterValue;
      continue;
    }
    if (byte == '[' || byte == '{') {
      ++at_;
      open.push_back(byte);
      expect = byte == '[' ? Expect::ValueOrClose : Expect::NameOrClose;
      continue;
    }
    if (afterComma && (byte == ']' || byte == '}'))
      return fail(byte == ']' ? "array: comma before the close"
                              : "object: comma before the close");
    bool valid = false;
    if (byte == '"')
      valid = string();
    else if (byte == 't')
      valid = literal("true");
    else if (byte == 'f')
      valid = literal("false");
    else if (byte == 'n')
      valid = literal("null");
    else if (byte == '-' || isDigit(byte))
      valid = number();
    else
      return failInvalidValue();
    // The function that returned false has already recorded its rule.
    if (!valid)
      return false;
    expect = Expect::AfterValue;
  }
}

// At a byte that starts no value.
bool Recogniser::failInvalidValue() {
  switch (*at_) {
  case '+': return fail("number: plus sign");
  case '.': return fail("number: no digit before the point");
  case '/': return fail("comment");
  case '\'': return fail("string: single quotes");
  case ',': return fail("array: missing value");
  case ':': return fail("object: colon without a name");
  case ']': case '}': return fail("close without an open");
  case '\0': return fail("value: zero byte");
  default: break;
  }
  // 0xC2 is the lead byte of the no-break space (C2 A0); the byte after it is not looked at.
  if (*at_ == '\f' || *at_ == '\v' || *at_ == 0xC2)
    return fail("whitespace: other than space, tab, line feed, return");
  return fail(isLetter(*at_) ? "literal: unknown word" : "value: unexpected byte");
}

// After a value in a container, at a byte that is neither comma nor close.
bool Recogniser::failAfterValue(unsigned char open) {
  if (*at_ == '/') return fail("comment");
  if (*at_ == '\0') return fail("value: zero byte");
  // text() has already taken the matching close, so one seen here belongs to the other kind, as in
  // [1}.
  if (*at_ == ']' || *at_ == '}') return fail("close of another container");
  return fail(open == '[' ? "array: no comma between values"
                          : "object: no comma between members");
}

// Where an object's name must start.
bool Recogniser::failName(bool afterComma) {
  if (*at_ == '}' && afterComma) return fail("object: comma before the close");
  if (*at_ == '/') return fail("comment");
  if (*at_ == '\'') return fail("object: name in single quotes");
  // Bytes that could begin a bare name, as in {a:1} or {$x:1}; digits count too, so {1:2} is
  // reported as unquoted.
  const bool word = isLetter(*at_) || isDigit(*at_) || *at_ == '_' || *at_ == '$';
  return fail(word ? "object: unquoted name" : "object: no name");
}

void Recogniser::skipWhitespace() {
  while (at_ != end_ &&
         (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
    ++at_;
}

bool Recogniser::literal(const char* word) {
  // The position moves along with the word, so a mismatch is recorded at the first differing byte:
  // offset 3 for "trux".
  for (; *word != '\0'; ++word, ++at_) {
    if (at_ == end_ || *at_ != static_cast<unsigned char>(*word))
      return fail("literal: unknown word");
  }
  // Refuses "nullx" as one word. A digit, as in "true1", is left to text(), which refuses it as
  // something following a value.
  if (at_ != end_ && isLetter(*at_)) return fail("literal: unknown word");
  return true;
}

// number = [ "-" ] ( "0" / 1-9 *DIGIT ) [ "." 1*DIGIT ]
//          [ ( "e" / "E" ) [ "-" / "+" ] 1*DIGIT ]
bool Recogniser::number() {
  if (*at_ == '-')
    ++at_;
  if (at_ == end_ || !isDigit(*at_))
    return fail(at_ != end_ && *at_ == '.' ? "number: no digit before the point"
                                           : "number: no digit after the minus");
  // A leading zero must stand alone before any point or exponent: 0.5 and 0e1 pass, 01 does not.
  if (*at_ == '0') {
    ++at_;
    if (at_ != end_ && isDigit(*at_)) return fail("number: leading zero");
    if (at_ != end_ && (*at_ == 'x' || *at_ == 'X'))
      return fail("number: hexadecimal");
  } else {
    // The result can be ignored, as a first digit is already known to be there.
    digits();
  }
  if (at_ != end_ && *at_ == '.') {
    ++at_;
    if (!digits())
      return fail("number: no digit after the point");
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '-' || *at_ == '+'))
      ++at_;
    if (!digits())
      return fail("number: no digit in the exponent");
  }
  // Catches 1.2.3 and also 1e5.2. text() would refuse both anyway, but with a less exact rule.
  if (at_ != end_ && *at_ == '.') return fail("number: second point");
  if (at_ != end_ && isLetter(*at_)) return fail("number: letters after the digits");
  return true;
}

// One or more digits.
bool Recogniser::digits() {
  // Records no rule itself: the callers know whether the digits belong to a fraction or an
  // exponent.
  const unsigned char* start = at_;
  while (at_ != end_ && isDigit(*at_))
    ++at_;
  return at_ != start;
}

// At the opening quote.
bool Recogniser::string() {
  // The quote is skipped unchecked; callers have already seen it.
  ++at_;
  for (;;) {
    if (at_ == end_)
      return fail("string: not closed");
    const unsigned char byte = *at_;
    if (byte == '"') {
      ++at_;
      return true;
    }
    if (byte == '\\') {
      ++at_;
      if (!escape())
        return false;
    } else if (byte < 0x20) {
      // Even a tab or line feed must be escaped inside a string. 0x7F is not in this range and
      // passes.
      return fail("string: unescaped control character");
    } else if (byte < 0x80) {
      ++at_;
    } else if (!utf8Sequence()) {
      return false;
    }
  }
}

// After the backslash.
bool Recogniser::escape() {
  if (at_ == end_)
    return fail("string: not closed");
  const unsigned char byte = *at_++;
  switch (byte) {
  case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r':
  case 't':
    return true;
  case 'u':
    break;
  default:
    return fail("string: invalid escape");
  }
  unsigned unit = 0;
  if (!hexQuad(unit))
    return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF)
    return fail("string: lone surrogate escape");  // low without its high
  if (unit < 0xD800 || unit > 0xDBFF)
    return true;
  // A high surrogate: its low one must follow at once.
  if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
    return fail("string: lone surrogate escape");
  at_ += 2;
  unsigned low = 0;
  if (!hexQuad(low)) return false;
  return low >= 0xDC00 && low <= 0xDFFF ? true
                                        : fail("string: lone surrogate escape");
}

bool Recogniser::hexQuad(unsigned& value) {
  value = 0;
  for (int i = 0; i < 4; ++i, ++at_) {
    // The end of the text is treated as a bad digit, so both failures leave through one branch and
    // *at_ is not read there.
    const int digit = at_ == end_ ? -1 : hexValue(*at_);
    if (digit < 0)
      return fail(at_ == end_ ? "string: not closed"
                              : "string: \\u escape without four hex digits");
    // For 00e9 the value goes 0, 0, 14, then 14 * 16 + 9 = 233.
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// At a byte of 0x80 or more: one well-formed sequence (RFC 3629, section 4).
bool Recogniser::utf8Sequence() {
  // Remembered because wellFormedSequence() moves the position even when it fails, and the
  // diagnosis starts from the lead.
  const unsigned char* lead = at_;
  return wellFormedSequence() || failUtf8(lead);
}

// Which way the sequence at lead breaks RFC 3629.
bool Recogniser::failUtf8(const unsigned char* lead) {
  const unsigned char first = lead[0];
  // -1 when the text ends after the lead; it falls in none of the ranges below, so such a sequence
  // ends up as truncated.
  const int second = lead + 1 < end_ ? lead[1] : -1;
  if (first <= 0xBF) return fail("string: invalid UTF-8 (continuation byte without a lead)");
  // Overlong means more bytes than the character needs: C0 AF would be '/', which is the single
  // byte 2F.
  if (first <= 0xC1 || (first == 0xE0 && second >= 0x80 && second <= 0x9F) ||
      (first == 0xF0 && second >= 0x80 && second <= 0x8F))
    return fail("string: invalid UTF-8 (overlong form)");
  // ED A0 80 would decode to U+D800, a surrogate.
  if (first == 0xED && second >= 0xA0 && second <= 0xBF)
    return fail("string: invalid UTF-8 (encoded surrogate)");
  // F4 90 80 80 would decode to U+110000, one past the last code point.
  if ((first >= 0xF5 && first <= 0xF7) ||
      (first == 0xF4 && second >= 0x90 && second <= 0xBF))
    return fail("string: invalid UTF-8 (past U+10FFFF)");
  if (first >= 0xF8) return fail("string: invalid UTF-8 (byte never in UTF-8)");
  // What remains is a valid lead with a continuation byte missing, such as C3 directly before the
  // closing quote.
  return fail("string: invalid UTF-8 (truncated sequence)");
}

bool Recogniser::wellFormedSequence() {
  // The lead alone fixes how many bytes follow and the range of the second; narrowing that range
  // is what shuts out overlong forms, surrogates and values past the maximum.
  const unsigned char lead = *at_++;
  if (lead >= 0xC2 && lead <= 0xDF)
    return continuation(0x80, 0xBF);
  // Starting at A0 makes U+0800 the smallest character accepted in three bytes.
  if (lead == 0xE0)
    return continuation(0xA0, 0xBF) && continuation(0x80, 0xBF);
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return continuation(0x80, 0xBF) && continuation(0x80, 0xBF);
  if (lead == 0xED)  // U+D000 to U+D7FF; above are the surrogates
    return continuation(0x80, 0x9F) && continuation(0x80, 0xBF);
  // Starting at 90 makes U+10000 the smallest character accepted in four bytes.
  if (lead == 0xF0)
    return continuation(0x90, 0xBF) && continuation(0x80, 0xBF) &&
           continuation(0x80, 0xBF);
  if (lead >= 0xF1 && lead <= 0xF3)
    return continuation(0x80, 0xBF) && continuation(0x80, 0xBF) &&
           continuation(0x80, 0xBF);
  if (lead == 0xF4)  // up to U+10FFFF
    return continuation(0x80, 0x8F) && continuation(0x80, 0xBF) &&
           continuation(0x80, 0xBF);
  return false;
}

bool Recogniser::continuation(unsigned char low, unsigned char high) {
  // On failure the position stays put, so a quote that cuts a sequence short is not consumed.
  if (at_ == end_ || *at_ < low || *at_ > high)
    return false;
  ++at_;
  return true;
}

} // namespace

bool isJsonText(const char* bytes, std::size_t size) {
  return Recogniser(bytes, size).text();
}

// Returns size for a valid text. A non-empty broken text gives an offset inside it: "[1" fails at
// its end, offset 2, which is brought back to 1.
std::size_t brokenRuleOffset(const char* bytes, std::size_t size) {
  Recogniser recogniser(bytes, size);
  if (recogniser.text()) return size;
  return recogniser.offset() < size ? recogniser.offset() : size - 1;
}

// Empty means that the text is valid, so a refused text must not return an empty string; "unknown"
// is the fallback for that.
std::string brokenRule(const char* bytes, std::size_t size) {
  Recogniser recogniser(bytes, size);
  if (recogniser.text()) return std::string();
  return recogniser.rule().empty() ? "unknown" : recogniser.rule();
}

} // namespace conformance
