/*
 * Checks UTF-8 on one decoder: the length lookup and the one-line test both go through it, so they
 * accept exactly the same sequences. Nothing is kept between calls.
 */
#include "support/utf8.h"

namespace conformance {

// The lead byte gives the length and the top bits, and each continuation byte adds six more: E2 82
// AC gives 2, then 0x82, then 0x20AC, with length 3.
bool decodeUtf8(const std::string& text, std::size_t at, Utf8Character& character) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  if (lead < 0x80) length = 1, codePoint = lead;
  else if (lead >= 0xC2 && lead <= 0xDF) length = 2, codePoint = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, codePoint = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, codePoint = lead & 0x07;
  else return false;
  // Keeps the loop below inside the text when a sequence is cut at the end.
  if (at + length > text.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return false;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // Indexed by length: E0 80 80 decodes to 0, below the 0x800 that three bytes need, and is
  // refused.
  const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallest[length] || codePoint > 0x10FFFF) return false;  // overlong
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;            // surrogate
  character.length_ = length;
  character.codePoint_ = codePoint;
  return true;
}

std::size_t utf8SequenceLength(const std::string& text, std::size_t i) {
  Utf8Character character;
  if (i >= text.size() || static_cast<unsigned char>(text[i]) < 0x80 ||
      !decodeUtf8(text, i, character))
    return 0;
  return character.length_;
}

bool isOneLineText(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) return false;
      ++i;
      continue;
    }
    // ASCII was handled above, so 0 can only mean an invalid sequence here.
    const std::size_t length = utf8SequenceLength(text, i);
    // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F.
    if (length == 0 || (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0))
      return false;
    i += length;
  }
  return true;
}

} // namespace conformance
