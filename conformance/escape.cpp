// Temporary stand-in for the runner's escape.cpp, written only from the
// contract in escape.h; the runner's own version replaces this file.
#include "escape.h"

namespace conformance {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Upper case only, the digits escapeBytes writes; anything else is -1, so unescapeBytes reads \x1B
// and refuses \x1b.
int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

std::string escapeBytes(const std::string& bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 is negative, and shifting it without this cast
    // would index outside kHexDigits.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (byte >= 0x20 && byte <= 0x7E) {
      escaped += c;
    } else {
      escaped += "\\x";
      escaped += kHexDigits[byte >> 4];
      escaped += kHexDigits[byte & 0x0F];
    }
  }
  return escaped;
}

// Undoes escapeBytes in one pass. On false, bytes still holds what was decoded before the bad
// spot, so a caller must not use it.
bool unescapeBytes(const std::string& escaped, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(escaped[i]);
    // escapeBytes writes printable ASCII only, so a raw newline or a byte above 0x7E cannot come
    // from it.
    if (byte < 0x20 || byte > 0x7E)
      return false;
    if (escaped[i] != '\\') {
      bytes += escaped[i];
      continue;
    }
    if (++i == escaped.size())
      return false;
    switch (escaped[i]) {
    case '\\': bytes += '\\'; break;
    case 'n': bytes += '\n'; break;
    case 'r': bytes += '\r'; break;
    case 't': bytes += '\t'; break;
    case 'x': {
      // i stands on the x and both digits must follow: for the text \x4, i is 1 and the size 3, so
      // 1 + 2 >= 3 refuses it.
      if (i + 2 >= escaped.size())
        return false;
      const int high = hexValue(escaped[i + 1]);
      const int low = hexValue(escaped[i + 2]);
      if (high < 0 || low < 0)
        return false;
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
      break;
    }
    default:
      return false;
    }
  }
  return true;
}

} // namespace conformance
