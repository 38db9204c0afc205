/*
 * Escapes text for markup by walking it character by character: markup characters become
 * references, accepted UTF-8 is copied, and the bytes of the rest are written in escaped form.
 * Both public functions run the same loop and differ only in how tab and line feed are written.
 */
#include "reports/markup/markup.h"

#include "support/escape.h"
#include "support/utf8.h"

#include <cstdint>

namespace conformance {

namespace {

// Length of the UTF-8 sequence at text[at] of a character both XML 1.0 and
// HTML accept, or 0.
std::size_t allowedCharacterLength(const std::string& text, std::size_t at) {
  Utf8Character character;
  if (!decodeUtf8(text, at, character)) return 0;
  const std::uint32_t codePoint = character.codePoint_;
  if (codePoint < 0x80)
    return (codePoint >= 0x20 && codePoint != 0x7F) || codePoint == '\t' ||
                   codePoint == '\n' || codePoint == '\r'
               ? 1
               : 0;
  if (codePoint <= 0x9F || codePoint == 0xFFFE || codePoint == 0xFFFF)
    return 0;  // C1 control, or not a character in XML
  return character.length_;
}

std::string escape(const std::string& text, bool attribute) {
  std::string escaped;
  // An eighth more than the input is only a starting capacity; the string still grows if more is
  // needed.
  escaped.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const std::size_t length = allowedCharacterLength(text, at);
    // Only one byte is consumed here, so a refused sequence is taken up again at its next byte.
    // U+FFFE, three bytes long, comes out as three escapes.
    if (length == 0) {
      escaped += escapeBytes(std::string(1, c));
      ++at;
      continue;
    }
    if (length > 1) {
      escaped.append(text, at, length);
      at += length;
      continue;
    }
    ++at;
    switch (c) {
    case '&': escaped += "&amp;"; break;
    case '<': escaped += "&lt;"; break;
    case '>': escaped += "&gt;"; break;
    case '"': escaped += "&quot;"; break;
    case '\'': escaped += "&#39;"; break;
    case '\r': escaped += "&#13;"; break;  // a raw one would read as \n
    // An XML parser turns a raw tab or line feed in an attribute value into a space, so there they
    // are written as references.
    case '\t': escaped += attribute ? "&#9;" : "\t"; break;
    case '\n': escaped += attribute ? "&#10;" : "\n"; break;
    default: escaped += c; break;
    }
  }
  return escaped;
}

} // namespace

std::string escapeMarkup(const std::string& text) {
  return escape(text, false);
}

std::string escapeAttribute(const std::string& text) {
  return escape(text, true);
}

} // namespace conformance
