// UTF-8 as the reports check it, before they copy text into JSON or markup.
#ifndef CONFORMANCE_UTF8_H_INCLUDED
#define CONFORMANCE_UTF8_H_INCLUDED

#include <cstddef>
#include <cstdint>
#include <string>

namespace conformance {

struct Utf8Character {
  std::size_t length_ = 0;       // in bytes, 1 to 4
  std::uint32_t codePoint_ = 0;
};

// The character whose encoding starts at text[at] (at < text.size()): false
// for a stray continuation byte, a cut or overlong sequence, a surrogate or
// a code point past U+10FFFF.
bool decodeUtf8(const std::string& text, std::size_t at, Utf8Character& character);

// The length of the valid multi-byte UTF-8 sequence at text[i], or 0 for
// none (ASCII, or what decodeUtf8 refuses).
std::size_t utf8SequenceLength(const std::string& text, std::size_t i);

// Whether text can stand raw on one line of a report: valid UTF-8 without
// control characters (C0, DEL, C1), which would move or recolour a
// terminal's text or start another line.
bool isOneLineText(const std::string& text);

} // namespace conformance

#endif // CONFORMANCE_UTF8_H_INCLUDED
