#include "reports/markup/markup.h"

#include "support/escape.h"

#include <cstdint>

namespace conformance {

namespace {

// Length of the UTF-8 sequence at text[at] of a character both XML 1.0 and
// HTML accept, or 0.
std::size_t allowedCharacterLength(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length;
  std::uint32_t codePoint;
  if (lead < 0x80)
    return (lead >= 0x20 && lead != 0x7F) || lead == '\t' || lead == '\n' ||
                   lead == '\r'
               ? 1
               : 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, codePoint = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, codePoint = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, codePoint = lead & 0x07;
  else
    return 0;
  if (at + length > text.size())
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80)
      return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF)
    return 0;  // overlong or past Unicode
  if (codePoint <= 0x9F || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
      codePoint == 0xFFFE || codePoint == 0xFFFF)
    return 0;  // C1 control, surrogate, or not a character in XML
  return length;
}

std::string escape(const std::string& text, bool attribute) {
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const std::size_t length = allowedCharacterLength(text, at);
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
