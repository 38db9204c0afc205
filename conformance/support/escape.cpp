/*
 * Converts bytes to printable ASCII and back, one byte at a time, with the backslash opening each
 * escape. Doubling the backslash keeps the text unambiguous, so unescapeBytes can restore the
 * exact bytes.
 */
#include "support/escape.h"

namespace conformance {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Lower-case digits give -1, since escapeBytes writes upper case only.
int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

} // namespace

std::string escapeBytes(const std::string& bytes) {
  std::string escaped;
  escaped.reserve(bytes.size());
  for (char byte : bytes) {
    const unsigned char code = static_cast<unsigned char>(byte);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (code >= 0x20 && code <= 0x7E) {
      escaped += byte;
    } else {
      escaped += "\\x";
      escaped += kHexDigits[code >> 4];
      escaped += kHexDigits[code & 0x0F];
    }
  }
  return escaped;
}

// On false, bytes holds what was decoded before the fault.
bool unescapeBytes(const std::string& escaped, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    const unsigned char code = static_cast<unsigned char>(escaped[i]);
    if (code < 0x20 || code > 0x7E) return false;
    if (escaped[i] != '\\') {
      bytes += escaped[i];
      continue;
    }
    // A lone backslash at the end has nothing to escape.
    if (++i == escaped.size()) return false;
    switch (escaped[i]) {
    case '\\': bytes += '\\'; break;
    case 'n': bytes += '\n'; break;
    case 'r': bytes += '\r'; break;
    case 't': bytes += '\t'; break;
    case 'x': {
      // Both digits must be there: in \x4, i is 1 and the size 3, so it fails. \xE9 gives 14 * 16
      // + 9 = 233.
      if (i + 2 >= escaped.size()) return false;
      const int high = hexValue(escaped[i + 1]);
      const int low = hexValue(escaped[i + 2]);
      if (high < 0 || low < 0) return false;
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
