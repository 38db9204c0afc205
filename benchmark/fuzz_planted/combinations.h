// The combinations of shapes the planted shims act on, each a chain of
// nested conditions on a parsed tree. Every function returns how many of its
// conditions the best place of the document meets, in order; the shim acts
// only when all of them hold (steps == k...Steps). A fuzzer that sees the
// shim's coverage can climb the chain one condition at a time, and a count
// (a depth, a size) one unit at a time through climb(); one that does not
// sees nothing until the last condition holds.
//
// Depth counts the top value as 1.
#ifndef BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED
#define BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace planted {

// The last count climb() saw reach its limit: a side effect for each
// branch, which keeps the compiler from merging them.
inline volatile std::size_t climbed = 0;

// Whether count reaches Limit, with a branch of its own for each count on
// the way, so that coverage tells 1, 2, ... Limit apart.
template <std::size_t Limit> bool climb(std::size_t count) {
  if constexpr (Limit == 0) {
    return true;
  } else {
    if (count >= Limit) {
      climbed = Limit;
      return true;
    }
    climb<Limit - 1>(count);
    return false;
  }
}

constexpr std::size_t kTinyRealDepth = 3;
constexpr std::size_t kTinyRealMembers = 16;

// A real of magnitude below 1e-5 (not zero) as a member of an object of at
// least kTinyRealMembers members, the object at depth kTinyRealDepth or
// deeper and itself an element of an array.
constexpr int kTinyRealSteps = 6;

inline int tinyRealSteps(const Json::Value& value, std::size_t depth, bool inArray) {
  int best = 0;
  if (value.isObject()) {
    best = std::max(best, 1);
    if (climb<kTinyRealDepth>(depth)) {
      best = std::max(best, 2);
      if (inArray) {
        best = std::max(best, 3);
        if (climb<kTinyRealMembers>(value.size())) {
          best = std::max(best, 4);
          for (const Json::Value& member : value) {
            if (member.type() == Json::realValue) {
              best = std::max(best, 5);
              const double magnitude = std::fabs(member.asDouble());
              if (magnitude > 0 && magnitude < 1e-5) return kTinyRealSteps;
            }
          }
        }
      }
    }
  }
  if (value.isArray() || value.isObject())
    for (const Json::Value& child : value)
      best = std::max(best, tinyRealSteps(child, depth + 1, value.isArray()));
  return best;
}

constexpr std::size_t kControlAfterNullElements = 16;

// In an array of at least kControlAfterNullElements elements that is a
// member of an object, a null (not the array's first element) followed by a
// string of one character, a control character its text escapes (\u0000 to
// \u001F).
constexpr int kControlAfterNullSteps = 7;

// Whether the text of a value, by its offsets, escapes a control character.
inline bool escapesControl(const Json::Value& value, const char* begin,
                           const char* end) {
  const std::ptrdiff_t start = value.getOffsetStart();
  const std::ptrdiff_t limit = value.getOffsetLimit();
  if (start < 0 || limit > end - begin || start >= limit) return false;
  for (const char* at = begin + start; at + 6 <= begin + limit; ++at)
    if (std::memcmp(at, "\\u00", 4) == 0 && (at[4] == '0' || at[4] == '1'))
      return true;
  return false;
}

inline int controlAfterNullSteps(const Json::Value& value, bool inObject,
                                 const char* begin, const char* end) {
  int best = 0;
  if (value.isArray()) {
    best = std::max(best, 1);
    if (inObject) {
      best = std::max(best, 2);
      if (climb<kControlAfterNullElements>(value.size())) {
        best = std::max(best, 3);
        for (Json::ArrayIndex i = 1; i + 1 < value.size(); ++i) {
          if (value[i].isNull()) {
            best = std::max(best, 4);
            const Json::Value& next = value[i + 1];
            const char* text = nullptr;
            const char* textEnd = nullptr;
            if (next.isString() && next.getString(&text, &textEnd)) {
              best = std::max(best, 5);
              if (textEnd - text == 1) {
                best = std::max(best, 6);
                if (static_cast<unsigned char>(*text) < 0x20 &&
                    escapesControl(next, begin, end))
                  return kControlAfterNullSteps;
              }
            }
          }
        }
      }
    }
  }
  if (value.isArray() || value.isObject())
    for (const Json::Value& child : value)
      best = std::max(best, controlAfterNullSteps(child, value.isObject(), begin, end));
  return best;
}

constexpr std::size_t kRepeatedNameDepth = 3;
constexpr std::size_t kRepeatedNameElements = 16;
constexpr std::size_t kRepeatedNameMembers = 5;

// An object, element of an array of at least kRepeatedNameElements
// elements at depth kRepeatedNameDepth or deeper, whose text gives a name
// twice while the object holds at least kRepeatedNameMembers members.
constexpr int kRepeatedNameSteps = 5;

// The names an object's text gives: its colons outside strings and nested
// containers.
inline std::size_t namesInText(const Json::Value& object, const char* begin,
                               const char* end) {
  const std::ptrdiff_t start = object.getOffsetStart();
  const std::ptrdiff_t limit = object.getOffsetLimit();
  if (start < 0 || limit > end - begin || start >= limit) return 0;
  std::size_t names = 0;
  int nesting = 0;
  bool inString = false;
  for (const char* at = begin + start; at < begin + limit; ++at) {
    if (inString) {
      if (*at == '\\') ++at;
      else if (*at == '"') inString = false;
    } else if (*at == '"') {
      inString = true;
    } else if (*at == '{' || *at == '[') {
      ++nesting;
    } else if (*at == '}' || *at == ']') {
      --nesting;
    } else if (*at == ':' && nesting == 1) {
      ++names;
    }
  }
  return names;
}

inline int repeatedNameSteps(const Json::Value& value, std::size_t depth,
                             const char* begin, const char* end) {
  int best = 0;
  if (value.isArray()) {
    best = std::max(best, 1);
    if (climb<kRepeatedNameDepth>(depth)) {
      best = std::max(best, 2);
      if (climb<kRepeatedNameElements>(value.size())) {
        best = std::max(best, 3);
        for (const Json::Value& element : value) {
          if (element.isObject() && climb<kRepeatedNameMembers>(element.size())) {
            best = std::max(best, 4);
            if (namesInText(element, begin, end) > element.size())
              return kRepeatedNameSteps;
          }
        }
      }
    }
  }
  if (value.isArray() || value.isObject())
    for (const Json::Value& child : value)
      best = std::max(best, repeatedNameSteps(child, depth + 1, begin, end));
  return best;
}

constexpr std::size_t kNegativeIntegerDepth = 4;
constexpr std::size_t kNegativeIntegerMembers = 16;

// A negative integer as a member of an object of at least
// kNegativeIntegerMembers members that is an element of an array, that
// array a member of an object, the integer at depth kNegativeIntegerDepth
// or deeper. Returns the steps; *found is set to the integer's place.
constexpr int kNegativeIntegerSteps = 7;

inline int negativeIntegerSteps(const Json::Value& value, std::size_t depth, bool inObject,
                                Json::Value const** found = nullptr) {
  int best = 0;
  if (value.isArray()) {
    best = std::max(best, 1);
    if (inObject) {
      best = std::max(best, 2);
      for (const Json::Value& element : value) {
        if (element.isObject()) {
          best = std::max(best, 3);
          if (climb<kNegativeIntegerDepth>(depth + 2)) {
            best = std::max(best, 4);
            if (climb<kNegativeIntegerMembers>(element.size())) {
              best = std::max(best, 5);
              for (const Json::Value& member : element) {
                if (member.isInt64() && member.type() != Json::realValue) {
                  best = std::max(best, 6);
                  if (member.asInt64() < 0) {
                    if (found != nullptr) *found = &member;
                    return kNegativeIntegerSteps;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  if (value.isArray() || value.isObject())
    for (const Json::Value& child : value)
      best = std::max(best, negativeIntegerSteps(child, depth + 1, value.isObject(), found));
  return best;
}

} // namespace planted

#endif // BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED
