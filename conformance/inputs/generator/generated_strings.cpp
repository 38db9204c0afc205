#include "inputs/generator/generated_strings.h"

#include <cstdint>
#include <initializer_list>

namespace conformance {
namespace {

const char kShortEscapes[] = "\"\\/bfnrt";

// Encodes whatever it is given, surrogates included, so callers must keep those out. For example,
// 0x1F600 takes the last branch and becomes F0 9F 98 80.
void appendUtf8(std::uint32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | codePoint >> 6);
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | codePoint >> 12);
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | codePoint >> 18);
    out += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// \uXXXX, its hex letters all lower case, all upper case, or mixed.
void appendEscapedUnit(SplitMix64& random, std::uint32_t unit,
                       std::string& out) {
  const std::uint64_t letterCase = random.below(3);
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    const unsigned digit = unit >> shift & 0xF;
    // In mixed mode the coin is tossed for decimal digits too, though only letters use the result.
    const bool upper = letterCase == 1 || (letterCase == 2 && random.oneIn(2));
    out += "0123456789abcdef"[digit];
    if (digit >= 10 && upper)
      out.back() = static_cast<char>(out.back() - 'a' + 'A');
  }
}

// A code point in [low, high], or one of the edges given, a third of the time.
std::uint32_t codePoint(SplitMix64& random, std::uint32_t low,
                        std::uint32_t high,
                        std::initializer_list<std::uint32_t> edges) {
  if (random.oneIn(3))
    return edges.begin()[random.below(edges.size())];
  return static_cast<std::uint32_t>(random.between(low, high));
}

// Not a surrogate: those are not characters.
std::uint32_t bmpCharacter(SplitMix64& random) {
  std::uint32_t value = codePoint(random, 0x800, 0xFFFF,
                                  {0x800, 0xD7FF, 0xE000, 0xFEFF, 0xFFFD, 0xFFFE, 0xFFFF});
  // Shifts a surrogate to 0xD000 through 0xD7FF without a second draw: 0xD800 becomes 0xD000.
  if (value >= 0xD800 && value <= 0xDFFF)
    value -= 0x800;
  return value;
}

void appendPiece(SplitMix64& random, std::string& out) {
  const std::uint64_t roll = random.below(100);
  if (roll < 40) {  // printable ASCII other than the quote and backslash
    for (std::uint64_t n = random.between(1, 8); n > 0; --n) {
      char byte = static_cast<char>(random.between(0x20, 0x7E));
      // Either byte would end the string or start an escape. RFC 8259 lets 0x7F stand unescaped,
      // so the string stays valid.
      if (byte == '"' || byte == '\\')
        byte = random.oneIn(8) ? '\x7F' : 'x';
      out += byte;
    }
  } else if (roll < 54) {
    out += '\\';
    // The minus 1 leaves out the array's terminating zero, which is no valid escape letter.
    out += kShortEscapes[random.below(sizeof kShortEscapes - 1)];
  } else if (roll < 66) {  // \u escapes below the surrogates or above them
    const std::uint64_t range = random.below(3);
    std::uint32_t unit;
    if (range == 0)
      unit = random.oneIn(4) ? 0 : static_cast<std::uint32_t>(random.below(0x20));
    else if (range == 1)
      unit = static_cast<std::uint32_t>(random.between(0x20, 0x7FF));
    else
      unit = bmpCharacter(random);
    appendEscapedUnit(random, unit, out);
  } else if (roll < 74) {  // a surrogate pair
    // For 0x1F600 the value is 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200,
    // give DE00.
    const std::uint32_t value =
        codePoint(random, 0x10000, 0x10FFFF, {0x10000, 0x1F600, 0x10FFFF}) -
        0x10000;
    appendEscapedUnit(random, 0xD800 + (value >> 10), out);
    appendEscapedUnit(random, 0xDC00 + (value & 0x3FF), out);
  } else if (roll < 82) {
    appendUtf8(codePoint(random, 0x80, 0x7FF, {0x80, 0xFF, 0x7FF}), out);
  } else if (roll < 91) {
    appendUtf8(bmpCharacter(random), out);
  } else {
    appendUtf8(codePoint(random, 0x10000, 0x10FFFF, {0x10000, 0x1F600, 0x10FFFF}),
               out);
  }
}

} // namespace

void appendString(SplitMix64& random, std::size_t pieces, std::string& out) {
  out += '"';
  for (; pieces > 0; --pieces)
    appendPiece(random, out);
  out += '"';
}

} // namespace conformance
