/*
 * Escapes text byte by byte, so a newline comes out as \x0A.
 */
#include "escape.h"

namespace observer {

std::string escapeLine(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that 0xC3 indexes digits at 12 and 3, not below zero.
  for (unsigned char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7f) {
      out += "\\x";
      out += digits[c >> 4];
      out += digits[c & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

} // namespace observer
