#include "checks/consensus_digest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

namespace conformance {

namespace {

// A decimal as digits without leading or trailing zeros and the power of
// ten of the last one; no digits for zero.
struct Decimal {
  bool valid_ = false;
  bool negative_ = false;
  std::string digits_;
  long long exponent_ = 0;
};

Decimal parseDecimal(std::string_view text) {
  Decimal decimal;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    decimal.negative_ = text[at++] == '-';
  std::string digits;
  long long fraction = 0;
  bool any = false, point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      any = true;
      if (!(digits.empty() && c == '0')) digits += c;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return decimal;
  long long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at == text.size()) return decimal;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return decimal;
      if (exponent < 100000000) exponent = exponent * 10 + (text[at] - '0');
    }
    if (negative) exponent = -exponent;
  }
  if (at != text.size()) return decimal;
  // Leading zeros after the point were not kept, but count in the fraction.
  std::size_t trailing = 0;
  while (trailing < digits.size() && digits[digits.size() - 1 - trailing] == '0') ++trailing;
  digits.resize(digits.size() - trailing);
  decimal.valid_ = true;
  decimal.digits_ = digits;
  decimal.exponent_ = digits.empty() ? 0 : exponent - fraction + static_cast<long long>(trailing);
  if (digits.empty()) decimal.negative_ = false;
  return decimal;
}

std::string integerKey(const Decimal& decimal) {
  if (decimal.digits_.empty()) return "i0";
  return std::string("i") + (decimal.negative_ ? "-" : "") + decimal.digits_ +
         std::string(static_cast<std::size_t>(decimal.exponent_), '0');
}

// A double's exact value, from glibc's exact expansion (at most 767
// significant digits).
Decimal exactDouble(double value) {
  char buffer[900];
  std::snprintf(buffer, sizeof buffer, "%.800e", value);
  Decimal decimal = parseDecimal(buffer);
  decimal.negative_ = std::signbit(value) && !decimal.digits_.empty();
  return decimal;
}

bool sameDecimal(const Decimal& a, const Decimal& b) {
  return a.negative_ == b.negative_ && a.digits_ == b.digits_ && a.exponent_ == b.exponent_;
}

// The decimal digits of an integral double past 2^64, exactly: its 53-bit
// significand doubled up to its exponent in base 10^9 limbs. printf's "%.0f"
// gives the same digits at many times the cost.
std::string integralDigits(double value) {
  int exponent = 0;
  const double fraction = std::frexp(value, &exponent);  // value = fraction x 2^exponent
  std::uint64_t significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int shift = exponent - 53;  // at least 11 past 2^64
  constexpr std::uint32_t kBase = 1000000000;
  std::vector<std::uint32_t> limbs;  // least significant first
  for (; significand != 0; significand /= kBase)
    limbs.push_back(static_cast<std::uint32_t>(significand % kBase));
  while (shift > 0) {
    const int step = std::min(shift, 29);  // a limb times 2^29 fits in 64 bits
    shift -= step;
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = (static_cast<std::uint64_t>(limb) << step) + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
  }
  std::string digits = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    char limb[9];
    std::uint32_t rest = limbs[i];
    for (int at = 8; at >= 0; --at, rest /= 10) limb[at] = static_cast<char>('0' + rest % 10);
    digits.append(limb, sizeof limb);
  }
  return digits;
}

std::string doubleKey(const std::string& text) {
  double value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc() || !std::isfinite(value)) return "x" + text;
  // -0.0 is no integer: an integer carries no sign.
  if (std::trunc(value) != value || (value == 0 && std::signbit(value))) return "d" + text;
  // An integral double is its integer, as an integer form holds it.
  if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
    return "i" + std::to_string(static_cast<long long>(value));
  if (value >= 0 && value < 18446744073709551616.0)
    return "i" + std::to_string(static_cast<unsigned long long>(value));
  // Past 64 bits: its exact digits.
  return "i" + std::string(value < 0 ? "-" : "") + integralDigits(std::fabs(value));
}

// A decimal text: its integer, or the double that holds it exactly, or
// itself.
std::string decimalKey(const std::string& text) {
  const Decimal decimal = parseDecimal(text);
  if (!decimal.valid_) return "x" + text;
  if (decimal.exponent_ >= 0 && decimal.exponent_ < 100000) return integerKey(decimal);
  double value = 0;
  const auto parsed = std::from_chars(text.data() + (text[0] == '+'),
                                      text.data() + text.size(), value);
  if (parsed.ec == std::errc() && std::isfinite(value) && sameDecimal(exactDouble(value), decimal)) {
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    return "d" + std::string(shortest, written.ptr);
  }
  return "b" + std::string(decimal.negative_ ? "-" : "") + decimal.digits_ + "e" +
         std::to_string(decimal.exponent_);
}

class Digest {
public:
  void add(std::string_view bytes) {
    mix(bytes.size());
    for (const unsigned char byte : bytes) mix(byte);
  }
  void mix(std::uint64_t word) {
    state_ ^= word + 0x9e3779b97f4a7c15ull + (state_ << 6) + (state_ >> 2);
    state_ *= 0xff51afd7ed558ccdull;
  }
  std::uint64_t value() const { return state_ ^ (state_ >> 33); }

private:
  std::uint64_t state_ = 0xcbf29ce484222325ull;
};

void digestValue(const PeerValue& value, DuplicateNames duplicates, std::size_t depth,
                 Digest& digest) {
  digest.mix(static_cast<std::uint64_t>(value.type_) + 1);
  if (depth > kMaxPeerValueDepth || value.cut_) {
    digest.mix(0xC07);
    return;
  }
  switch (value.type_) {
  case ValueType::Null:
  case ValueType::False:
  case ValueType::True: return;
  case ValueType::Number: digest.add(numberKey(value)); return;
  case ValueType::String: digest.add(value.text_); return;
  case ValueType::Array:
    digest.mix(value.elements_.size());
    for (const PeerValue& element : value.elements_)
      digestValue(element, duplicates, depth + 1, digest);
    return;
  case ValueType::Object: break;
  }
  // The member a lookup by name gives, names in order.
  // Sorted in one vector rather than a map of nodes: a repeated name's
  // members stay in their order (their addresses rise with it), and the
  // first or the last of them is kept.
  using Member = std::pair<std::string_view, const PeerValue*>;
  std::vector<Member> members;
  members.reserve(value.members_.size());
  for (const auto& member : value.members_) members.emplace_back(member.first, &member.second);
  std::sort(members.begin(), members.end());
  std::size_t kept = 0;
  for (std::size_t at = 0; at < members.size();) {
    std::size_t next = at + 1;
    while (next < members.size() && members[next].first == members[at].first) ++next;
    members[kept++] = duplicates == DuplicateNames::KeepsLast ? members[next - 1] : members[at];
    at = next;
  }
  members.resize(kept);
  digest.mix(members.size());
  for (const auto& member : members) {
    digest.add(member.first);
    digestValue(*member.second, duplicates, depth + 1, digest);
  }
}

} // namespace

std::string numberKey(const PeerValue& number) {
  switch (number.numberForm_) {
  case NumberForm::Integer: {
    const Decimal decimal = parseDecimal(number.text_);
    return decimal.valid_ ? integerKey(decimal) : "x" + number.text_;
  }
  case NumberForm::Double: return doubleKey(number.text_);
  case NumberForm::BigText: return decimalKey(number.text_);
  case NumberForm::Overflow: return "o";
  }
  return "x" + number.text_;
}

std::uint64_t consensusDigest(const PeerValue& value, DuplicateNames duplicates) {
  Digest digest;
  digestValue(value, duplicates, 0, digest);
  return digest.value();
}

} // namespace conformance
