/*
 * Compares a jsoncpp tree with a simdjson tree and records the first place where they differ.
 * TreeComparison::same() checks the kinds, then compares scalars itself or passes on to
 * sameString(), sameArray() or sameObject(), and the last two call same() again for their
 * children. They share path_, which grows before a child is compared and is cut back after it
 * matches. A mismatch goes through differ(), which copies path_ and both texts into the result and
 * returns false, so that the walk unwinds with the path still at the difference.
 */
#include "checks/value_comparison.h"

#include "checks/value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace conformance {
namespace {

const char* const kMissing = "missing";

// isInt64() is asked before asInt64(), which cannot convert a value out of range. The last test
// checks the range answers too: for -1 isUInt64() must be false, for 5 it must be true.
bool sameInteger(const Json::Value& library, std::int64_t value) {
  return library.isInt64() && library.asInt64() == value &&
         library.isUInt64() == (value >= 0);
}

// The mirror of sameInteger() for unsigned values: 9223372036854775808 is one past the largest
// int64, so isInt64() must be false for it.
bool sameUnsigned(const Json::Value& library, std::uint64_t value) {
  const auto maxInt64 =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return library.isUInt64() && library.asUInt64() == value &&
         library.isInt64() == (value <= maxInt64);
}

bool sameDouble(const Json::Value& library, double value) {
  if (library.type() == Json::realValue) {
    const double real = library.asDouble();
    // Bits rather than ==, which would take -0.0 and 0.0 for the same number.
    return std::memcmp(&real, &value, sizeof real) == 0;
  }
  // A library integer: exactly the double's value, which has no sign at 0.
  if (std::signbit(value) && value == 0)
    return false;
  // A fraction such as 1.5 equals no integer, and without this test the casts below would cut it
  // to 1 and could match.
  if (std::trunc(value) != value)
    return false;
  // The bounds come before the cast because converting an out-of-range double to an integer is
  // undefined. -2^63 itself fits an int64, while 2^63 does not, hence >= below and < above.
  if (library.type() == Json::intValue)
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0 &&
           static_cast<std::int64_t>(value) == library.asInt64();
  // What is left is an unsigned library integer: the same guard, with 2^64 as the excluded upper
  // end.
  return value >= 0 && value < 18446744073709551616.0 &&
         static_cast<std::uint64_t>(value) == library.asUInt64();
}

// Both sides must be numbers already, as same() ensures by comparing kinds first. The default case
// therefore means a double, and value_unsafe() reads the type that the switch has just
// established.
bool sameNumber(const Json::Value& library, simdjson::dom::element reference) {
  switch (reference.type()) {
  case simdjson::dom::element_type::INT64:
    return sameInteger(library, reference.get_int64().value_unsafe());
  case simdjson::dom::element_type::UINT64:
    return sameUnsigned(library, reference.get_uint64().value_unsafe());
  default:
    return sameDouble(library, reference.get_double().value_unsafe());
  }
}

// What the library says of an integer's range, for a number whose text
// alone does not show why it differs.
std::string rangeText(const Json::Value& library) {
  return std::string(" (isInt64 ") + (library.isInt64() ? "true" : "false") +
         ", isUInt64 " + (library.isUInt64() ? "true" : "false") + ")";
}

// Words for a number the library read otherwise: which of the two is a real.
std::string numberDifference(const Json::Value& library,
                             simdjson::dom::element reference) {
  const bool referenceReal =
      reference.type() == simdjson::dom::element_type::DOUBLE;
  const bool libraryReal = library.type() == Json::realValue;
  if (libraryReal && referenceReal) return "number: other real";
  if (libraryReal) return "number: integer read as real";
  if (referenceReal) return "number: real read as integer";
  return "number: other integer";
}

// Words for a string the library read otherwise, its bytes against the
// reference's.
std::string stringDifference(std::string_view library, std::string_view reference) {
  if (!simdjson::validate_utf8(library.data(), library.size()))
    return "invalid UTF-8 in the library's string";
  // Here the library's string is the shorter one: "ab" against the reference's "ab\0c" matches two
  // bytes, and the next reference byte is the zero.
  if (library.size() < reference.size() &&
      reference.substr(0, library.size()) == library &&
      reference[library.size()] == '\0')
    return "cut at a zero byte";
  return "other bytes";
}

struct ReferenceMember {
  // A view of the bytes simdjson holds, so it is valid only while the reference document is.
  std::string_view name_;
  simdjson::dom::element value_;
  bool kept_;  // false when the name comes again later in the object
};

// Walks both trees in the reference's order; stops at the first difference.
class TreeComparison {
public:
  // Keeps a reference, so the result must outlive the comparison.
  explicit TreeComparison(ValueComparison& result) : result_(result) {}

  // On true, path_ is back to what it was on entry; on false, result_ is filled in and path_ still
  // names the difference.
  bool same(const Json::Value& library, simdjson::dom::element reference);

private:
  bool sameString(const Json::Value& library, std::string_view reference);
  bool sameArray(const Json::Value& library, simdjson::dom::array reference);
  bool sameObject(const Json::Value& library, simdjson::dom::object reference);
  bool differ(const std::string& libraryText,
              const std::string& referenceText, std::string difference);
  void appendIndex(std::size_t index);
  void appendName(std::string_view name);

  ValueComparison& result_;
  std::string path_;  // JSON Pointer to the value being compared
};

bool TreeComparison::same(const Json::Value& library,
                          simdjson::dom::element reference) {
  const ValueKind kind = libraryKind(library);
  // Everything below relies on this: once the kinds agree, each getter and value_unsafe() call
  // reads a value of the type it expects.
  if (kind != referenceKind(reference))
    return differ(libraryValueText(library, true),
                  referenceValueText(reference, true),
                  std::string(valueKindName(kind)) + " instead of " +
                      valueKindName(referenceKind(reference)));
  switch (kind) {
  case ValueKind::Null:
    return true;
  case ValueKind::Boolean:
    if (library.asBool() == reference.get_bool().value_unsafe())
      return true;
    break;
  case ValueKind::Number:
    if (sameNumber(library, reference))
      return true;
    {
      std::string libraryText = libraryValueText(library, false);
      const std::string referenceText = referenceValueText(reference, false);
      // Two integers can print alike when only isInt64() or isUInt64() is off; the range text then
      // shows why they differ.
      if (libraryText == referenceText)
        libraryText += rangeText(library);
      return differ(libraryText, referenceText, numberDifference(library, reference));
    }
  case ValueKind::String:
    return sameString(library, reference.get_string().value_unsafe());
  case ValueKind::Array:
    return sameArray(library, reference.get_array().value_unsafe());
  case ValueKind::Object:
    return sameObject(library, reference.get_object().value_unsafe());
  }
  // Only two booleans that differ break out of the switch to here.
  return differ(libraryValueText(library, false),
                referenceValueText(reference, false), "boolean: other value");
}

bool TreeComparison::sameString(const Json::Value& library,
                                std::string_view reference) {
  const char* begin = nullptr;
  const char* end = nullptr;
  library.getString(&begin, &end);
  const std::string_view text(begin, end - begin);
  if (text == reference)
    return true;
  // Searching only the common length keeps std::mismatch inside both strings. When one is a prefix
  // of the other, as "abc" of "abcd", the difference starts at that length, 3.
  const std::size_t common = std::min(text.size(), reference.size());
  const std::size_t firstDifference =
      std::mismatch(text.begin(), text.begin() + common, reference.begin())
          .first -
      text.begin();
  return differ(stringText(text.data(), text.size(), firstDifference),
                stringText(reference.data(), reference.size(),
                           firstDifference),
                "string: " + stringDifference(text, reference));
}

bool TreeComparison::sameArray(const Json::Value& library,
                               simdjson::dom::array reference) {
  // By index, not by the library's iterators: a hand-built array may have
  // holes, which read as null.
  const std::size_t librarySize = library.size();
  // The path's length without any index; cutting back to it removes what each matching element
  // appended.
  const std::size_t pathSize = path_.size();
  std::size_t index = 0;
  for (simdjson::dom::element element : reference) {
    appendIndex(index);
    // Tested before the element is read: the library has run out, and the path already ends in the
    // index it lacks.
    if (index == librarySize)
      return differ(kMissing, referenceValueText(element, false),
                    "array: element missing");
    if (!same(library[static_cast<Json::ArrayIndex>(index)], element))
      return false;
    path_.resize(pathSize);
    ++index;
  }
  // The loop returns when the library is shorter, so index is now at most librarySize. If it is
  // smaller, it is the position of the first extra element.
  if (index == librarySize)
    return true;
  appendIndex(index);
  return differ(
      libraryValueText(library[static_cast<Json::ArrayIndex>(index)], false),
      kMissing, "array: element added");
}

bool TreeComparison::sameObject(const Json::Value& library,
                                simdjson::dom::object reference) {
  std::vector<ReferenceMember> members;
  for (simdjson::dom::key_value_pair member : reference)
    members.push_back({member.key, member.value, true});

  // Positions sorted by name, then position: the occurrences of a repeated
  // name end up together, the last one last, and that one is kept.
  std::vector<std::size_t> byName(members.size());
  for (std::size_t i = 0; i < byName.size(); ++i)
    byName[i] = i;
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) {
    if (members[a].name_ != members[b].name_)
      return members[a].name_ < members[b].name_;
    return a < b;
  });
  std::size_t keptCount = members.size();
  // For {"a":1,"b":2,"a":3} byName is 0, 2, 1. Positions 0 and 2 share a name, so member 0 is
  // dropped and keptCount falls from 3 to 2.
  for (std::size_t i = 1; i < byName.size(); ++i) {
    if (members[byName[i - 1]].name_ == members[byName[i]].name_) {
      members[byName[i - 1]].kept_ = false;
      --keptCount;
    }
  }

  const std::size_t pathSize = path_.size();
  // Walks members, not byName, so that the first difference follows the document's order.
  for (const ReferenceMember& member : members) {
    if (!member.kept_)
      continue;
    const Json::Value* value = library.find(
        member.name_.data(), member.name_.data() + member.name_.size());
    // Appended before the null test, so that a missing member's path ends in its name.
    appendName(member.name_);
    if (value == nullptr)
      return differ(kMissing, referenceValueText(member.value_, false),
                    "object: member missing");
    if (!same(*value, member.value_))
      return false;
    path_.resize(pathSize);
  }
  // Each kept name was found in the library, so equal counts leave no room for an extra one.
  if (library.size() == keptCount)
    return true;

  // The library holds a name the reference lacks: the first in name order.
  for (auto it = library.begin(); it != library.end(); ++it) {
    const char* end = nullptr;
    const char* begin = it.memberName(&end);
    const std::string_view name(begin, end - begin);
    // byName is still sorted by name, so a binary search works. Dropped occurrences do no harm, as
    // they share their name with a kept one.
    const auto found =
        std::lower_bound(byName.begin(), byName.end(), name,
                         [&](std::size_t position, std::string_view wanted) {
                           return members[position].name_ < wanted;
                         });
    if (found == byName.end() || members[*found].name_ != name) {
      appendName(name);
      return differ(libraryValueText(*it, false), kMissing,
                    "object: member added");
    }
  }
  return true;
}

bool TreeComparison::differ(const std::string& libraryText,
                            const std::string& referenceText,
                            std::string difference) {
  result_.outcome_ = ValueOutcome::Differ;
  result_.difference_ = std::move(difference);
  result_.path_ = path_;
  result_.libraryValue_ = libraryText;
  result_.referenceValue_ = referenceText;
  return false;
}

void TreeComparison::appendIndex(std::size_t index) {
  path_ += '/';
  path_ += std::to_string(index);
}

// RFC 6901: "~" is written "~0" and "/" is written "~1".
void TreeComparison::appendName(std::string_view name) {
  path_ += '/';
  // Escaping byte by byte means that a "~" just written is not escaped again: the name "a/b~"
  // becomes "/a~1b~0".
  for (char byte : name) {
    if (byte == '~')
      path_ += "~0";
    else if (byte == '/')
      path_ += "~1";
    else
      path_ += byte;
  }
}

} // namespace

ValueComparison compareValues(const Json::Value& libraryTree,
                              simdjson::dom::element referenceTree) {
  ValueComparison result;
  // Set before the walk; differ() is what replaces it, so the value same() returns is not needed.
  result.outcome_ = ValueOutcome::Same;
  TreeComparison(result).same(libraryTree, referenceTree);
  return result;
}

ValueComparison compareWithReference(const ReferenceParser& parser,
                                     const Json::Value& libraryTree) {
  if (!parser.hasTree())
    return ValueComparison();
  return compareValues(libraryTree, parser.tree());
}

} // namespace conformance
