#include "checks/rfc8259_grammar.h"

#include <vector>

namespace conformance {
namespace {

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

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
  Recogniser(const char* bytes, std::size_t size)
      : at_(reinterpret_cast<const unsigned char*>(bytes)), end_(at_ + size) {}

  bool text();

private:
  void skipWhitespace();
  bool literal(const char* word);
  bool number();
  bool digits();
  bool string();
  bool escape();
  bool hexQuad(unsigned& value);
  bool utf8Sequence();
  bool continuation(unsigned char low, unsigned char high);

  const unsigned char* at_;
  const unsigned char* end_;
};

// What may come next, between the tokens of the text.
enum class Expect { Value, ValueOrClose, Name, NameOrClose, AfterValue };

bool Recogniser::text() {
  std::vector<unsigned char> open;  // '[' or '{' of each open container
  Expect expect = Expect::Value;
  for (;;) {
    skipWhitespace();
    if (expect == Expect::AfterValue) {
      if (open.empty())
        return at_ == end_;
      if (at_ == end_)
        return false;
      const unsigned char close = open.back() == '[' ? ']' : '}';
      if (*at_ == close) {
        ++at_;
        open.pop_back();
      } else if (*at_ == ',') {
        ++at_;
        expect = open.back() == '[' ? Expect::Value : Expect::Name;
      } else {
        return false;
      }
      continue;
    }
    if (at_ == end_)
      return false;
    if (expect == Expect::Name || expect == Expect::NameOrClose) {
      if (expect == Expect::NameOrClose && *at_ == '}') {
        ++at_;
        open.pop_back();
        expect = Expect::AfterValue;
        continue;
      }
      if (*at_ != '"' || !string())
        return false;
      skipWhitespace();
      if (at_ == end_ || *at_ != ':')
        return false;
      ++at_;
      expect = Expect::Value;
      continue;
    }
    // A value, or the close of an array just opened.
    const unsigned char byte = *at_;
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
    if (!valid)
      return false;
    expect = Expect::AfterValue;
  }
}

void Recogniser::skipWhitespace() {
  while (at_ != end_ &&
         (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
    ++at_;
}

bool Recogniser::literal(const char* word) {
  for (; *word != '\0'; ++word, ++at_) {
    if (at_ == end_ || *at_ != static_cast<unsigned char>(*word))
      return false;
  }
  return true;
}

// number = [ "-" ] ( "0" / 1-9 *DIGIT ) [ "." 1*DIGIT ]
//          [ ( "e" / "E" ) [ "-" / "+" ] 1*DIGIT ]
bool Recogniser::number() {
  if (*at_ == '-')
    ++at_;
  if (at_ == end_ || !isDigit(*at_))
    return false;
  if (*at_ == '0')
    ++at_;
  else
    digits();
  if (at_ != end_ && *at_ == '.') {
    ++at_;
    if (!digits())
      return false;
  }
  if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == '-' || *at_ == '+'))
      ++at_;
    if (!digits())
      return false;
  }
  return true;
}

// One or more digits.
bool Recogniser::digits() {
  const unsigned char* start = at_;
  while (at_ != end_ && isDigit(*at_))
    ++at_;
  return at_ != start;
}

// At the opening quote.
bool Recogniser::string() {
  ++at_;
  for (;;) {
    if (at_ == end_)
      return false;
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
      return false;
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
    return false;
  const unsigned char byte = *at_++;
  switch (byte) {
  case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r':
  case 't':
    return true;
  case 'u':
    break;
  default:
    return false;
  }
  unsigned unit = 0;
  if (!hexQuad(unit))
    return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF)
    return false;  // a low surrogate without its high one
  if (unit < 0xD800 || unit > 0xDBFF)
    return true;
  // A high surrogate: its low one must follow at once.
  if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
    return false;
  at_ += 2;
  unsigned low = 0;
  return hexQuad(low) && low >= 0xDC00 && low <= 0xDFFF;
}

bool Recogniser::hexQuad(unsigned& value) {
  value = 0;
  for (int i = 0; i < 4; ++i, ++at_) {
    const int digit = at_ == end_ ? -1 : hexValue(*at_);
    if (digit < 0)
      return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// At a byte of 0x80 or more: one well-formed sequence (RFC 3629, section 4).
bool Recogniser::utf8Sequence() {
  const unsigned char lead = *at_++;
  if (lead >= 0xC2 && lead <= 0xDF)
    return continuation(0x80, 0xBF);
  if (lead == 0xE0)
    return continuation(0xA0, 0xBF) && continuation(0x80, 0xBF);
  if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
    return continuation(0x80, 0xBF) && continuation(0x80, 0xBF);
  if (lead == 0xED)  // U+D000 to U+D7FF; above are the surrogates
    return continuation(0x80, 0x9F) && continuation(0x80, 0xBF);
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
  if (at_ == end_ || *at_ < low || *at_ > high)
    return false;
  ++at_;
  return true;
}

} // namespace

bool isJsonText(const char* bytes, std::size_t size) {
  return Recogniser(bytes, size).text();
}

} // namespace conformance
