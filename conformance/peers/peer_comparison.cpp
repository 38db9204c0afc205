#include "peers/peer_comparison.h"

#include "peers/peer_adapters.h"
#include "support/digest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

namespace conformance {
namespace {

constexpr char kLibraryName[] = "jsoncpp";
constexpr std::size_t kShownText = 200;

// A number's exact value: digits_ x 10^exponent_, digits_ without leading
// or trailing zeros (empty for zero). Made from decimal text, so that a
// double is compared through its exact decimal expansion and big text
// through its own digits, without rounding either.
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
  long long exponent = 0;
  bool anyDigit = false, point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (!(digits.empty() && c == '0')) digits += c;
      if (point) --exponent;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return decimal;
  // Leading zeros after the point lowered the exponent without a digit.
  if (digits.empty()) exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
      negative = text[at++] == '-';
    if (at == text.size()) return decimal;
    long long value = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return decimal;
      // Past any double and any text a report keeps: saturate.
      if (value < 1000000000000000LL) value = value * 10 + (text[at] - '0');
    }
    exponent += negative ? -value : value;
  }
  if (at != text.size()) return decimal;
  // A double's expansion ends in hundreds of zeros.
  const std::size_t kept = digits.find_last_not_of('0') + 1;  // 0 when all are
  exponent += static_cast<long long>(digits.size() - kept);
  digits.resize(kept);
  decimal.valid_ = true;
  decimal.digits_ = digits;
  decimal.exponent_ = digits.empty() ? 0 : exponent;
  return decimal;
}

bool isFiniteDoubleText(const std::string& text) {
  return text != "inf" && text != "-inf" && text != "nan";
}

// The exact value of a number as the parser holds it; invalid for an
// overflow, an infinity or a NaN, which are compared by their text.
Decimal exactValue(const PeerValue& number) {
  switch (number.numberForm_) {
  case NumberForm::Integer:
  case NumberForm::BigText:
    return parseDecimal(number.text_);
  case NumberForm::Double: {
    if (!isFiniteDoubleText(number.text_)) return Decimal();
    const double value = std::strtod(number.text_.c_str(), nullptr);
    // glibc prints a double's exact expansion: at most 767 significant
    // digits.
    char buffer[900];
    std::snprintf(buffer, sizeof buffer, "%.800e", value);
    Decimal decimal = parseDecimal(buffer);
    decimal.negative_ = std::signbit(value);
    return decimal;
  }
  case NumberForm::Overflow:
    break;
  }
  return Decimal();
}

bool sameDecimal(const Decimal& a, const Decimal& b) {
  return a.negative_ == b.negative_ && a.digits_ == b.digits_ &&
         a.exponent_ == b.exponent_;
}

// -1, 0, 1 as |a| is below, at or above |b|.
int compareMagnitude(const Decimal& a, const Decimal& b) {
  if (a.digits_.empty() || b.digits_.empty())
    return a.digits_.empty() ? (b.digits_.empty() ? 0 : -1) : 1;
  const long long aTop = static_cast<long long>(a.digits_.size()) + a.exponent_;
  const long long bTop = static_cast<long long>(b.digits_.size()) + b.exponent_;
  if (aTop != bTop) return aTop < bTop ? -1 : 1;
  const int order = a.digits_.compare(b.digits_);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// A number's value read from its text without expanding it: an integer of
// at most 64 bits, or a finite double. None for anything else, which only
// the exact expansion decides.
struct QuickNumber {
  enum Kind { None, Signed, Unsigned, Real } kind_ = None;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double real_ = 0;
};

QuickNumber quickNumber(const PeerValue& number) {
  QuickNumber quick;
  const std::string& text = number.text_;
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (number.numberForm_ == NumberForm::Integer) {
    // "-0" is a zero with a sign, which the exact value keeps: not here.
    if (text.size() > 1 && text[0] == '-' && text[1] == '0') return quick;
    auto parsed = std::from_chars(begin, end, quick.signed_);
    if (parsed.ec == std::errc() && parsed.ptr == end) {
      quick.kind_ = QuickNumber::Signed;
      return quick;
    }
    parsed = std::from_chars(begin, end, quick.unsigned_);
    if (parsed.ec == std::errc() && parsed.ptr == end) quick.kind_ = QuickNumber::Unsigned;
  } else if (number.numberForm_ == NumberForm::Double) {
    const auto parsed = std::from_chars(begin, end, quick.real_);
    if (parsed.ec == std::errc() && parsed.ptr == end && std::isfinite(quick.real_))
      quick.kind_ = QuickNumber::Real;
  }
  return quick;
}

// Whether an integer and a finite double have one exact value: the double
// is integral, in the integer's range and converts to it (exactly, then).
// A zero double with a sign is no integer's value.
bool sameIntegerAndReal(const QuickNumber& integer, double real) {
  if (std::trunc(real) != real || (real == 0 && std::signbit(real))) return false;
  if (integer.kind_ == QuickNumber::Signed)
    return real >= -9223372036854775808.0 && real < 9223372036854775808.0 &&
           static_cast<std::int64_t>(real) == integer.signed_;
  return real >= 0 && real < 18446744073709551616.0 &&
         static_cast<std::uint64_t>(real) == integer.unsigned_;
}

// The common cases, decided exactly from the texts and the machine's
// numbers; -1 when only the exact expansion can tell.
int quickSameNumber(const PeerValue& a, const PeerValue& b) {
  if (a.numberForm_ == b.numberForm_ && a.text_ == b.text_) return 1;
  const QuickNumber x = quickNumber(a);
  if (x.kind_ == QuickNumber::None) return -1;
  const QuickNumber y = quickNumber(b);
  if (y.kind_ == QuickNumber::None) return -1;
  const bool xReal = x.kind_ == QuickNumber::Real, yReal = y.kind_ == QuickNumber::Real;
  if (xReal && yReal) {
    // Two finite doubles are one value when they are one double; of the
    // zeros, the sign counts.
    if (x.real_ == 0 && y.real_ == 0) return std::signbit(x.real_) == std::signbit(y.real_);
    return x.real_ == y.real_;
  }
  if (xReal) return sameIntegerAndReal(y, x.real_);
  if (yReal) return sameIntegerAndReal(x, y.real_);
  if (x.kind_ == y.kind_)
    return x.kind_ == QuickNumber::Signed ? x.signed_ == y.signed_
                                          : x.unsigned_ == y.unsigned_;
  // One fits in int64 and the other only in uint64: past 2^63, not the same.
  return 0;
}

bool sameNumber(const PeerValue& a, const PeerValue& b) {
  const int quick = quickSameNumber(a, b);
  if (quick >= 0) return quick == 1;
  const Decimal x = exactValue(a), y = exactValue(b);
  if (x.valid_ && y.valid_) return sameDecimal(x, y);
  if (x.valid_ || y.valid_) return false;
  // Neither has a finite value: two overflows are alike, two infinities or
  // NaNs by their text.
  if (a.numberForm_ == NumberForm::Overflow ||
      b.numberForm_ == NumberForm::Overflow)
    return a.numberForm_ == b.numberForm_;
  return a.numberForm_ == b.numberForm_ && a.text_ == b.text_;
}

// What range a number lies in, as the kinds name it: where parsers change
// how they hold it.
std::string numberRange(const PeerValue& a, const PeerValue& b) {
  // The first number with a value, as below without expanding it: a finite
  // double is never past a double's range nor below its smallest.
  for (const PeerValue* number : {&a, &b}) {
    const QuickNumber quick = quickNumber(*number);
    if (quick.kind_ == QuickNumber::Unsigned) return "number beyond 2^63";  // past int64
    if (quick.kind_ == QuickNumber::Signed) return "number";
    if (quick.kind_ == QuickNumber::Real) {
      const double real = quick.real_;
      if (real == 0 || std::trunc(real) != real) return "number";
      if (std::fabs(real) >= 18446744073709551616.0) return "number beyond 2^64";
      if (real < -9223372036854775808.0) return "number below -2^63";
      if (real >= 9223372036854775808.0) return "number beyond 2^63";
      return "number";
    }
    if (exactValue(*number).valid_) break;
  }
  Decimal value = exactValue(a);
  if (!value.valid_) value = exactValue(b);
  if (!value.valid_) value = parseDecimal(a.text_);
  if (!value.valid_) value = parseDecimal(b.text_);
  if (!value.valid_) return "number";
  static const Decimal twoTo63 = parseDecimal("9223372036854775808");
  static const Decimal twoTo64 = parseDecimal("18446744073709551616");
  // Halfway between the largest double and 2^1024: from here on a double
  // rounds to infinity.
  static const Decimal pastDouble = parseDecimal(
      "179769313486231580793728971405303415079934132710037826936173778980444"
      "968292764750946649017977587207096330286416692887910946555547851940402"
      "630657488671505820681908902000708383676273854845817711531764475730270"
      "069855571366959622842914819860834936475292719074168444365510704342711"
      "559699508093042880177904174497792");
  // Half the smallest subnormal, 2^-1075: below it a double rounds to zero.
  static const Decimal belowDouble = parseDecimal("1.2e-324");
  if (compareMagnitude(value, pastDouble) >= 0) return "number beyond a double";
  if (!value.digits_.empty() && compareMagnitude(value, belowDouble) < 0)
    return "number below a double";
  if (value.exponent_ >= 0 && !value.digits_.empty()) {
    if (compareMagnitude(value, twoTo64) >= 0) return "number beyond 2^64";
    if (value.negative_ && compareMagnitude(value, twoTo63) > 0)
      return "number below -2^63";
    if (!value.negative_ && compareMagnitude(value, twoTo63) >= 0)
      return "number beyond 2^63";
  }
  return "number";
}

const char* formWords(const PeerValue& number) {
  switch (number.numberForm_) {
  case NumberForm::Integer: return "an integer";
  case NumberForm::Double:
    if (number.text_ == "nan") return "NaN";
    return isFiniteDoubleText(number.text_) ? "a double" : "infinity";
  case NumberForm::BigText: return "its text";
  case NumberForm::Overflow: return "an overflow";
  }
  return "?";
}

const char* typeWords(ValueType type) {
  switch (type) {
  case ValueType::Null: return "null";
  case ValueType::False:
  case ValueType::True: return "boolean";
  case ValueType::Number: return "number";
  case ValueType::String: return "string";
  case ValueType::Array: return "array";
  case ValueType::Object: return "object";
  }
  return "?";
}

const char* duplicateWords(DuplicateNames duplicates) {
  switch (duplicates) {
  case DuplicateNames::KeepsFirst: return "keeps the first";
  case DuplicateNames::KeepsLast: return "keeps the last";
  case DuplicateNames::KeepsAll: return "keeps all (finds the first)";
  case DuplicateNames::Rejects: return "rejects them";
  }
  return "?";
}

void appendPointerToken(std::string& path, const std::string& token) {
  path += '/';
  for (char c : token) {
    if (c == '~') path += "~0";
    else if (c == '/') path += "~1";
    else path += c;
  }
}

// Of each name, in the order the names first appear: the member a lookup
// gives and how many times the name is there.
struct Lookup {
  const PeerValue* value_;
  std::size_t count_;
};
std::vector<std::pair<const std::string*, Lookup>>
lookupView(const PeerValue& object, DuplicateNames duplicates,
           std::map<std::string_view, std::size_t>& index) {
  std::vector<std::pair<const std::string*, Lookup>> view;
  for (const auto& [name, value] : object.members_) {
    const auto found = index.find(name);
    if (found == index.end()) {
      index.emplace(name, view.size());
      view.push_back({&name, Lookup{&value, 1}});
      continue;
    }
    Lookup& lookup = view[found->second].second;
    ++lookup.count_;
    if (duplicates == DuplicateNames::KeepsLast) lookup.value_ = &value;
  }
  return view;
}

class Comparison {
public:
  Comparison(const char* peerName, DuplicateNames peerDuplicates)
      : peerName_(peerName), peerDuplicates_(peerDuplicates) {}

  // Whether the two are the same; else result_ holds the first difference.
  bool same(const PeerValue& library, const PeerValue& peer) {
    if (library.type_ != peer.type_) {
      if (typeWords(library.type_) == typeWords(peer.type_) &&
          library.type_ != ValueType::Number)
        return differ("boolean: other value", library, peer);
      return differ(std::string("type: ") + typeWords(library.type_) +
                        " read as " + typeWords(peer.type_),
                    library, peer);
    }
    if (library.cut_ || peer.cut_) return true;
    switch (library.type_) {
    case ValueType::Null:
    case ValueType::False:
    case ValueType::True:
      return true;
    case ValueType::Number:
      return sameNumbers(library, peer);
    case ValueType::String:
      return library.text_ == peer.text_ ||
             differ("string: other bytes", library, peer);
    case ValueType::Array:
      return sameArrays(library, peer);
    case ValueType::Object:
      return sameObjects(library, peer);
    }
    return true;
  }

  PeerValueDifference result_;

private:
  bool differ(std::string what, const PeerValue& library,
              const PeerValue& peer) {
    result_.same_ = false;
    result_.path_ = path_;
    result_.difference_ = std::move(what);
    result_.libraryText_ = valueText(library, kShownText);
    result_.peerText_ = valueText(peer, kShownText);
    return false;
  }

  bool sameNumbers(const PeerValue& library, const PeerValue& peer) {
    if (sameNumber(library, peer)) return true;
    const std::string range = numberRange(library, peer);
    const std::string libraryForm = formWords(library);
    const std::string peerForm = formWords(peer);
    if (libraryForm == peerForm)
      return differ(range + ": other value", library, peer);
    return differ(range + ": " + kLibraryName + " reads " + libraryForm +
                      ", " + peerName_ + " " + peerForm,
                  library, peer);
  }

  bool sameArrays(const PeerValue& library, const PeerValue& peer) {
    const std::size_t common =
        std::min(library.elements_.size(), peer.elements_.size());
    for (std::size_t i = 0; i < common; ++i) {
      const std::size_t pathSize = path_.size();
      appendPointerToken(path_, std::to_string(i));
      if (!same(library.elements_[i], peer.elements_[i])) return false;
      path_.resize(pathSize);
    }
    if (library.elements_.size() != peer.elements_.size())
      return differ("array: other length", library, peer);
    return true;
  }

  bool sameObjects(const PeerValue& library, const PeerValue& peer) {
    // jsoncpp keeps the last of a repeated name.
    std::map<std::string_view, std::size_t> libraryIndex, peerIndex;
    const auto libraryView =
        lookupView(library, DuplicateNames::KeepsLast, libraryIndex);
    const auto peerView = lookupView(peer, peerDuplicates_, peerIndex);
    // A peer holding names as C strings ends one at its first zero byte,
    // where it may meet another name: that, not the member it then finds,
    // is the difference.
    for (const auto& [name, lookup] : libraryView) {
      if (name->find('\0') == std::string::npos || peerIndex.count(*name)) continue;
      appendPointerToken(path_, *name);
      return differ("object: name cut at a zero byte", *lookup.value_,
                    literalValue(ValueType::Null));
    }
    for (const auto& [name, lookup] : libraryView) {
      const std::size_t pathSize = path_.size();
      appendPointerToken(path_, *name);
      const auto found = peerIndex.find(*name);
      if (found == peerIndex.end())
        return differ("object: member missing", *lookup.value_,
                      literalValue(ValueType::Null));
      const Lookup& peerLookup = peerView[found->second].second;
      Comparison inner(peerName_, peerDuplicates_);
      inner.path_ = path_;
      if (!inner.same(*lookup.value_, *peerLookup.value_)) {
        if (peerLookup.count_ < 2) {
          result_ = std::move(inner.result_);
          return false;
        }
        // The peer keeps every member of the name and finds another than
        // the last, which jsoncpp keeps: the two read the same member
        // alike (then the difference is which member each gives), or that
        // member differs (then the difference is in it).
        Comparison last(peerName_, peerDuplicates_);
        last.path_ = path_;
        if (!last.same(*lookup.value_, lastMember(peer, *name))) {
          result_ = std::move(last.result_);
          return false;
        }
        return differ(std::string("duplicate name: ") + kLibraryName +
                          " keeps the last, " + peerName_ + " " +
                          duplicateWords(peerDuplicates_),
                      *lookup.value_, *peerLookup.value_);
      }
      path_.resize(pathSize);
    }
    for (const auto& [name, lookup] : peerView) {
      if (libraryIndex.count(*name)) continue;
      appendPointerToken(path_, *name);
      return differ("object: extra member", literalValue(ValueType::Null),
                    *lookup.value_);
    }
    return true;
  }

  // The last member of the name, which the object is known to have.
  static const PeerValue& lastMember(const PeerValue& object, const std::string& name) {
    const PeerValue* last = nullptr;
    for (const auto& [memberName, value] : object.members_)
      if (memberName == name) last = &value;
    return *last;
  }

  const char* peerName_;
  DuplicateNames peerDuplicates_;
  std::string path_;
};

void appendEscaped(std::string& out, const std::string& bytes) {
  out += '"';
  for (unsigned char c : bytes) {
    switch (c) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    default:
      if (c < 0x20 || c == 0x7f) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        out += escaped;
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  out += '"';
}

// Stops early once past limit: the caller cuts.
void appendText(std::string& out, const PeerValue& value, std::size_t limit) {
  if (out.size() > limit) return;
  switch (value.type_) {
  case ValueType::Null: out += "null"; return;
  case ValueType::False: out += "false"; return;
  case ValueType::True: out += "true"; return;
  case ValueType::Number: out += value.text_; return;
  case ValueType::String: appendEscaped(out, value.text_); return;
  case ValueType::Array:
    out += '[';
    if (value.cut_) out += "...";
    for (std::size_t i = 0; i < value.elements_.size() && out.size() <= limit;
         ++i) {
      if (i) out += ',';
      appendText(out, value.elements_[i], limit);
    }
    out += ']';
    return;
  case ValueType::Object:
    out += '{';
    if (value.cut_) out += "...";
    for (std::size_t i = 0; i < value.members_.size() && out.size() <= limit;
         ++i) {
      if (i) out += ',';
      appendEscaped(out, value.members_[i].first);
      out += ':';
      appendText(out, value.members_[i].second, limit);
    }
    out += '}';
    return;
  }
}

void mixDigest(const PeerValue& value, DuplicateNames duplicates,
               std::uint64_t& digest) {
  switch (value.type_) {
  case ValueType::Null: mixField("null", digest); return;
  case ValueType::False: mixField("false", digest); return;
  case ValueType::True: mixField("true", digest); return;
  case ValueType::Number: {
    const Decimal exact = exactValue(value);
    if (exact.valid_) {
      mixField(std::string(exact.negative_ ? "-" : "+") + exact.digits_ + "e" +
                   std::to_string(exact.exponent_),
               digest);
    } else if (value.numberForm_ == NumberForm::Overflow) {
      mixField("overflow", digest);
    } else {
      mixField(value.text_, digest);
    }
    return;
  }
  case ValueType::String:
    mixField("string", digest);
    mixField(value.text_, digest);
    return;
  case ValueType::Array:
    mixField(value.cut_ ? "cut array" : "array", digest);
    for (const PeerValue& element : value.elements_)
      mixDigest(element, duplicates, digest);
    mixField("end", digest);
    return;
  case ValueType::Object: {
    mixField(value.cut_ ? "cut object" : "object", digest);
    std::map<std::string_view, std::size_t> index;
    auto view = lookupView(value, duplicates, index);
    std::sort(view.begin(), view.end(), [](const auto& a, const auto& b) {
      return *a.first < *b.first;
    });
    for (const auto& [name, lookup] : view) {
      mixField(*name, digest);
      mixDigest(*lookup.value_, duplicates, digest);
    }
    mixField("end", digest);
    return;
  }
  }
}

PeerValue libraryValue(const Json::Value& node, std::size_t depth) {
  switch (node.type()) {
  case Json::nullValue: return literalValue(ValueType::Null);
  case Json::booleanValue:
    return literalValue(node.asBool() ? ValueType::True : ValueType::False);
  case Json::intValue: return integerValue(node.asInt64());
  case Json::uintValue: return unsignedValue(node.asUInt64());
  case Json::realValue: return doubleValue(node.asDouble());
  case Json::stringValue: {
    const char* begin = nullptr;
    const char* end = nullptr;
    node.getString(&begin, &end);
    return stringValue(begin ? std::string(begin, end) : std::string());
  }
  case Json::arrayValue:
  case Json::objectValue:
    break;
  }
  const ValueType type =
      node.type() == Json::arrayValue ? ValueType::Array : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  if (type == ValueType::Array) {
    value.elements_.reserve(node.size());
    for (Json::ArrayIndex i = 0; i < node.size(); ++i)
      value.elements_.push_back(libraryValue(node[i], depth + 1));
  } else {
    value.members_.reserve(node.size());
    for (auto it = node.begin(); it != node.end(); ++it)
      value.members_.emplace_back(it.name(), libraryValue(*it, depth + 1));
  }
  return value;
}

PeerValue referenceValue(simdjson::dom::element node, std::size_t depth) {
  using simdjson::dom::element_type;
  switch (node.type()) {
  case element_type::NULL_VALUE: return literalValue(ValueType::Null);
  case element_type::BOOL:
    return literalValue(bool(node.get_bool().value_unsafe()) ? ValueType::True
                                                             : ValueType::False);
  case element_type::INT64:
    return integerValue(node.get_int64().value_unsafe());
  case element_type::UINT64:
    return unsignedValue(node.get_uint64().value_unsafe());
  case element_type::DOUBLE:
    return doubleValue(node.get_double().value_unsafe());
  case element_type::STRING: {
    const std::string_view text = node.get_string().value_unsafe();
    return stringValue(std::string(text));
  }
  case element_type::ARRAY:
  case element_type::OBJECT:
    break;
  }
  const ValueType type = node.type() == element_type::ARRAY ? ValueType::Array
                                                            : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  // Copied out of the results first: a range over value_unsafe() of a
  // temporary result would outlive it.
  if (type == ValueType::Array) {
    simdjson::dom::array array;
    if (node.get_array().get(array) == simdjson::SUCCESS) {
      value.elements_.reserve(array.size());
      for (simdjson::dom::element element : array)
        value.elements_.push_back(referenceValue(element, depth + 1));
    }
  } else {
    simdjson::dom::object object;
    if (node.get_object().get(object) == simdjson::SUCCESS) {
      value.members_.reserve(object.size());
      for (simdjson::dom::key_value_pair member : object)
        value.members_.emplace_back(std::string(member.key),
                                    referenceValue(member.value, depth + 1));
    }
  }
  return value;
}

} // namespace

PeerValue libraryPeerValue(const Json::Value& value) {
  return libraryValue(value, 0);
}

PeerValue referencePeerValue(simdjson::dom::element element) {
  return referenceValue(element, 0);
}

PeerValueDifference comparePeerValues(const PeerValue& library,
                                      const PeerValue& peer,
                                      const char* peerName,
                                      DuplicateNames peerDuplicates) {
  Comparison comparison(peerName, peerDuplicates);
  if (comparison.same(library, peer)) return PeerValueDifference();
  return comparison.result_;
}

std::string valueText(const PeerValue& value, std::size_t limit) {
  std::string text;
  appendText(text, value, limit);
  if (text.size() > limit) {
    text.resize(limit >= 3 ? limit - 3 : 0);
    text += std::string("...").substr(0, std::min<std::size_t>(limit, 3));
  }
  return text;
}

std::uint64_t valueDigest(const PeerValue& value, DuplicateNames duplicates) {
  std::uint64_t digest = kDigestStart;
  mixDigest(value, duplicates, digest);
  return digest;
}

} // namespace conformance
