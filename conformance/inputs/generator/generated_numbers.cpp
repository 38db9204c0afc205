#include "inputs/generator/generated_numbers.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace conformance {
namespace {

// A decimal number: digits_[0].digits_[1...] times ten to exponent_.
// digits_ has no leading zero (unless it is "0") and no trailing zero.
struct Decimal {
  bool negative_ = false;
  std::string digits_;
  int exponent_ = 0;
};

void dropTrailingZeros(std::string& digits) {
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
}

// The shortest digits that read back as the double, or "precision" digits
// after the first one when precision >= 0.
Decimal doubleDecimal(double value, int precision) {
  char buffer[64];
  const auto result =
      precision < 0
          ? std::to_chars(buffer, buffer + sizeof buffer, value,
                          std::chars_format::scientific)
          : std::to_chars(buffer, buffer + sizeof buffer, value,
                          std::chars_format::scientific, precision);
  const char* at = buffer;
  Decimal decimal;
  if (*at == '-') {
    decimal.negative_ = true;
    ++at;
  }
  for (; *at != 'e'; ++at) {
    if (*at != '.')
      decimal.digits_ += *at;
  }
  ++at;  // 'e'
  if (*at == '+')
    ++at;
  std::from_chars(at, result.ptr, decimal.exponent_);
  dropTrailingZeros(decimal.digits_);
  return decimal;
}

std::string decimalText(std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

double doubleFromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A natural number in base 10^9, least significant limb first.
using Limbs = std::vector<std::uint32_t>;
const std::uint32_t kLimbBase = 1000000000;

void multiply(Limbs& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    number.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

std::string limbDigits(const Limbs& number) {
  std::string digits = decimalText(number.back());
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    const std::string limb = decimalText(number[i]);
    digits.append(9 - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// The exact decimal value of mantissa * 2^binaryExponent: multiplied out
// for a positive exponent, and as mantissa * 5^-e / 10^-e for a negative one.
Decimal exactDecimal(std::uint64_t mantissa, int binaryExponent) {
  Limbs number;
  for (; mantissa != 0; mantissa /= kLimbBase)
    number.push_back(static_cast<std::uint32_t>(mantissa % kLimbBase));
  if (number.empty())
    number.push_back(0);
  for (int e = binaryExponent; e > 0; e -= 30)
    multiply(number, std::uint32_t(1) << (e < 30 ? e : 30));
  for (int e = -binaryExponent; e > 0; e -= 13) {
    std::uint32_t power = 1;
    for (int i = 0; i < (e < 13 ? e : 13); ++i)
      power *= 5;
    multiply(number, power);
  }
  const int decimalShift = binaryExponent < 0 ? binaryExponent : 0;
  Decimal decimal;
  decimal.digits_ = limbDigits(number);
  decimal.exponent_ = static_cast<int>(decimal.digits_.size()) - 1 + decimalShift;
  dropTrailingZeros(decimal.digits_);
  return decimal;
}

// Exactly halfway between the positive finite double of these bits and the
// next one up: (2m + 1) * 2^(e - 1) for the double m * 2^e.
Decimal halfwayAbove(std::uint64_t bits) {
  const std::uint64_t biased = (bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t(1) << 52) - 1);
  const std::uint64_t mantissa =
      biased == 0 ? fraction : fraction | (std::uint64_t(1) << 52);
  const int exponent = biased == 0 ? -1074 : static_cast<int>(biased) - 1075;
  return exactDecimal(2 * mantissa + 1, exponent - 1);
}

// Keeps the first "count" digits; with roundUp, adds one to the last kept.
void cutDigits(Decimal& decimal, std::size_t count, bool roundUp) {
  if (decimal.digits_.size() <= count)
    return;
  decimal.digits_.resize(count);
  if (roundUp) {
    std::size_t i = count;
    while (i > 0 && decimal.digits_[i - 1] == '9')
      decimal.digits_[--i] = '0';
    if (i == 0) {
      decimal.digits_.insert(decimal.digits_.begin(), '1');
      ++decimal.exponent_;
    } else {
      ++decimal.digits_[i - 1];
    }
  }
  dropTrailingZeros(decimal.digits_);
}

// The bits of a positive finite double: mostly of moderate size (1e-21 to
// 1e21), else anywhere in range, subnormals included.
std::uint64_t randomDoubleBits(SplitMix64& random) {
  const std::uint64_t fraction = random.next() & ((std::uint64_t(1) << 52) - 1);
  std::uint64_t biased;
  const std::uint64_t roll = random.below(10);
  if (roll < 6)
    biased = random.between(1023 - 70, 1023 + 70);
  else if (roll < 9)
    biased = random.between(1, 2046);
  else
    biased = random.oneIn(2) ? 0 : 2046;
  return biased << 52 | fraction;
}

void appendExponent(SplitMix64& random, int exponent, std::string& out) {
  out += random.oneIn(3) ? 'E' : 'e';
  if (exponent < 0)
    out += '-';
  else if (random.oneIn(3))
    out += '+';
  if (random.oneIn(6))
    out.append(random.between(1, 3), '0');
  out += decimalText(exponent < 0 ? -exponent : exponent);
}

// Whether the decimal rounds past the largest double: it is at least
// 2^1024 - 2^970 = 1.797693134862315807937...e308, halfway above it.
bool pastDoubleRange(const Decimal& decimal) {
  if (decimal.exponent_ != 308)
    return decimal.exponent_ > 308;
  const std::string halfwayAboveLargest = "1797693134862315807937";
  return decimal.digits_.compare(0, halfwayAboveLargest.size(),
                                 halfwayAboveLargest) > 0;
}

// Writes a real in one of four forms, each with a fraction or an exponent so
// that it never reads as an integer: 1.25e3, 1250.0, 125e1, 0.125e4.
// Returns whether it is past a double's range.
bool appendReal(SplitMix64& random, const Decimal& decimal, std::string& out) {
  if (decimal.negative_)
    out += '-';
  const std::string& digits = decimal.digits_;
  const int count = static_cast<int>(digits.size());
  const std::uint64_t form = random.below(8);
  if (form < 2 && decimal.exponent_ >= -20 && decimal.exponent_ <= 25) {
    if (decimal.exponent_ < 0) {
      out += "0.";
      out.append(-decimal.exponent_ - 1, '0');
      out += digits;
    } else if (decimal.exponent_ + 1 >= count) {
      out += digits;
      out.append(decimal.exponent_ + 1 - count, '0');
      out += ".0";
    } else {
      out.append(digits, 0, decimal.exponent_ + 1);
      out += '.';
      out.append(digits, decimal.exponent_ + 1, std::string::npos);
    }
    return false;
  }
  if (form < 4) {
    out += digits;
    appendExponent(random, decimal.exponent_ - (count - 1), out);
  } else if (form < 5) {
    out += "0.";
    out += digits;
    appendExponent(random, decimal.exponent_ + 1, out);
  } else {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    } else if (random.oneIn(2)) {
      out += ".0";
    }
    appendExponent(random, decimal.exponent_, out);
  }
  return pastDoubleRange(decimal);
}

// Whether an integer's text is within the reference's int64 and uint64.
bool integerFits(const std::string& text) {
  const bool negative = text[0] == '-';
  const std::string magnitude = negative ? text.substr(1) : text;
  const std::string limit =
      negative ? "9223372036854775808" : "18446744073709551615";
  if (magnitude.size() != limit.size())
    return magnitude.size() < limit.size();
  return magnitude <= limit;
}

// 2^k + delta, delta in -1..1, by doubling decimal digits. The last digit of
// 2^k is 1, 2, 4, 6 or 8, so adding or taking one never carries.
std::string powerOfTwoText(int k, int delta) {
  std::string digits = "1";  // least significant first while doubling
  for (int i = 0; i < k; ++i) {
    int carry = 0;
    for (char& digit : digits) {
      const int doubled = (digit - '0') * 2 + carry;
      digit = static_cast<char>('0' + doubled % 10);
      carry = doubled / 10;
    }
    if (carry != 0)
      digits += '1';
  }
  digits[0] = static_cast<char>(digits[0] + delta);
  std::string text(digits.rbegin(), digits.rend());
  return text;
}

// Numbers that have broken readers, and the edges of the integer types.
const char* const kFamousNumbers[] = {
    "0.1", "0.2", "0.30000000000000004", "1e23", "8.589973e9",
    "9007199254740993", "9007199254740993.0", "4503599627370496.5",
    "4503599627370497.5", "2.2250738585072011e-308",
    "2.2250738585072012e-308", "2.2250738585072014e-308",
    "4.9406564584124654e-324", "2.4703282292062328e-324",
    "2.4703282292062327e-324", "1.7976931348623157e308",
    "1.7976931348623158e308", "-1.7976931348623157E+308",
    "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203124",
    "1.00000000000000011102230246251565404236316680908203126",
    "123456789012345678901234567890e-20",
    "3.14159265358979323846264338327950288",
    "0.000001", "1e-7", "2147483647", "2147483648", "-2147483648",
    "-2147483649", "4294967295", "4294967296", "9223372036854775807",
    "9223372036854775808", "-9223372036854775808", "18446744073709551615",
};

// Zero, signed and written every way.
const char* const kZeros[] = {
    "0", "-0", "0.0", "-0.0", "0e0", "-0e0", "0E+0", "-0E-00", "-0.000e+5",
    "0.0e-0", "-0.0E+000",
};

bool appendSmallInteger(SplitMix64& random, bool, std::string& out) {
  const std::int64_t value = static_cast<std::int64_t>(random.below(2001)) - 1000;
  out += decimalText(random.oneIn(4) ? value / 100 : value);
  return false;
}

// Integers at 2^k - 1, 2^k and 2^k + 1.
bool appendPowerOfTwoEdge(SplitMix64& random, bool allowPastLimits, std::string& out) {
  int k = static_cast<int>(random.below(65));
  if (allowPastLimits && random.oneIn(2))
    k = static_cast<int>(random.between(63, 80));
  const int delta = static_cast<int>(random.below(3)) - 1;
  const bool negative = random.oneIn(3);
  std::string text = powerOfTwoText(k, delta);
  if (negative && text != "0")
    text.insert(text.begin(), '-');
  if (!integerFits(text) && !allowPastLimits)  // the edge it went past
    text = negative ? "-9223372036854775808" : "18446744073709551615";
  out += text;
  return !integerFits(text);
}

// Halfway between two doubles, or just either side.
bool appendHalfway(SplitMix64& random, bool, std::string& out) {
  std::uint64_t bits = randomDoubleBits(random);
  if (bits == 0x7FEFFFFFFFFFFFFFu)  // the largest: nothing above it
    --bits;
  Decimal decimal = halfwayAbove(bits);
  decimal.negative_ = random.oneIn(4);
  // Exact midpoints of subnormals and large doubles run to hundreds of
  // digits: keep those rarely.
  const bool exact = decimal.digits_.size() <= 120 ? random.oneIn(3)
                                                   : random.oneIn(16);
  if (!exact) {
    // Separate statements: the order of a call's arguments is unspecified.
    const std::size_t digits = random.between(17, 40);
    cutDigits(decimal, digits, random.oneIn(2));
  }
  return appendReal(random, decimal, out);
}

bool appendSubnormal(SplitMix64& random, bool, std::string& out) {
  const unsigned width = static_cast<unsigned>(random.between(1, 52));
  std::uint64_t bits = random.next() & ((std::uint64_t(1) << width) - 1);
  if (bits == 0)
    bits = 1;
  Decimal decimal = doubleDecimal(doubleFromBits(bits), random.oneIn(2) ? -1 : 16);
  decimal.negative_ = random.oneIn(4);
  return appendReal(random, decimal, out);
}

// Any double: shortest, 17 digits, or 1 to 26 exact.
bool appendAnyDouble(SplitMix64& random, bool, std::string& out) {
  const std::uint64_t bits = randomDoubleBits(random);
  const std::uint64_t form = random.below(4);
  int precision =
      form < 2 ? -1 : form < 3 ? 16 : static_cast<int>(random.below(26));
  // The largest doubles rounded to a few digits would pass the largest.
  if (bits >> 52 == 2046 && precision >= 0 && precision < 16)
    precision = 16;
  Decimal decimal = doubleDecimal(doubleFromBits(bits), precision);
  decimal.negative_ = random.oneIn(4);
  return appendReal(random, decimal, out);
}

bool appendZero(SplitMix64& random, bool, std::string& out) {
  out += kZeros[random.below(sizeof kZeros / sizeof kZeros[0])];
  return false;
}

// Long mantissas, 17 to 40 digits.
bool appendLongMantissa(SplitMix64& random, bool allowPastLimits, std::string& out) {
  Decimal decimal;
  decimal.negative_ = random.oneIn(4);
  const std::size_t count = random.between(17, 40);
  decimal.digits_ += static_cast<char>('1' + random.below(9));
  while (decimal.digits_.size() < count)
    decimal.digits_ += static_cast<char>('0' + random.below(10));
  if (random.oneIn(allowPastLimits ? 2 : 16)) {  // written as an integer
    const std::string text = (decimal.negative_ ? "-" : "") + decimal.digits_;
    if (allowPastLimits || integerFits(text)) {
      out += text;
      return !integerFits(text);
    }
  }
  dropTrailingZeros(decimal.digits_);
  decimal.exponent_ = random.oneIn(4)
                          ? static_cast<int>(random.between(0, 620)) - 330
                          : static_cast<int>(random.between(0, 60)) - 30;
  return appendReal(random, decimal, out);
}

bool appendFamous(SplitMix64& random, bool, std::string& out) {
  out += kFamousNumbers[random.below(sizeof kFamousNumbers / sizeof kFamousNumbers[0])];
  return false;
}

// Powers of ten written 1eN.
bool appendPowerOfTen(SplitMix64& random, bool allowPastLimits, std::string& out) {
  int exponent = static_cast<int>(random.between(0, 648)) - 340;
  if (allowPastLimits && random.oneIn(2))
    exponent = static_cast<int>(random.between(309, 400));
  out += random.oneIn(4) ? "-1" : "1";
  appendExponent(random, exponent, out);
  return exponent >= 309;
}

// Each form of number below the percentage of draws that reach it; the
// first draw picks the form, so the order of draws is the same as ever.
struct NumberForm {
  std::uint64_t below_;
  bool (*append_)(SplitMix64& random, bool allowPastLimits, std::string& out);
};

const NumberForm kNumberForms[] = {
    {18, appendSmallInteger}, {30, appendPowerOfTwoEdge}, {40, appendHalfway},
    {50, appendSubnormal},    {65, appendAnyDouble},      {72, appendZero},
    {82, appendLongMantissa}, {92, appendFamous},         {100, appendPowerOfTen},
};

} // namespace

bool appendNumber(SplitMix64& random, bool allowPastLimits, std::string& out) {
  const std::uint64_t roll = random.below(100);
  for (const NumberForm& form : kNumberForms)
    if (roll < form.below_) return form.append_(random, allowPastLimits, out);
  return false;
}

} // namespace conformance
