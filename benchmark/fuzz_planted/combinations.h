// The combinations of shapes the planted shims act on, each a chain of
// nested conditions on a parsed tree. Every function returns how many of its
// conditions the best place of the document meets, in order; the shim acts
// only when all of them hold (steps == k...Steps). A fuzzer that sees the
// shim's coverage can climb the chain one condition at a time, and a depth
// or a count one unit at a time through climb(); one that does not sees
// nothing until the last condition holds. Each condition alone is common in
// generated documents; all of them at one place are rarer
// (fuzz_planted_odds counts).
//
// Depth counts the top value as 1.
#ifndef BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED
#define BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

inline bool isTinyReal(const Json::Value& value) {
  if (value.type() != Json::realValue) return false;
  const double magnitude = std::fabs(value.asDouble());
  return magnitude > 0 && magnitude < 1e-5;
}

inline bool isEmptyArray(const Json::Value& value) {
  return value.isArray() && value.empty();
}

constexpr std::size_t kTinyRealDepth = 3;

// An object, element of an array at depth kTinyRealDepth or deeper, holding
// a real of magnitude below 1e-5 (not zero), a null, an empty array and a
// negative integer as members.
constexpr int kTinyRealSteps = 7;

inline bool isNegativeInteger(const Json::Value& value) {
  return value.isInt64() && value.type() != Json::realValue && value.asInt64() < 0;
}

inline int tinyRealSteps(const Json::Value& value, std::size_t depth, bool inArray) {
  int best = 0;
  if (value.isObject()) {
    best = std::max(best, 1);
    if (inArray) {
      best = std::max(best, 2);
      if (climb<kTinyRealDepth>(depth)) {
        best = std::max(best, 3);
        const bool tiny = std::any_of(value.begin(), value.end(), isTinyReal);
        if (tiny) {
          best = std::max(best, 4);
          const bool null = std::any_of(value.begin(), value.end(),
                                        [](const Json::Value& member) { return member.isNull(); });
          if (null) {
            best = std::max(best, 5);
            if (std::any_of(value.begin(), value.end(), isEmptyArray)) {
              best = std::max(best, 6);
              if (std::any_of(value.begin(), value.end(), isNegativeInteger))
                return kTinyRealSteps;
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

// In an array that is a member of an object, a null followed by a string
// whose text is exactly "\u001F": the control character U+001F, escaped
// with an upper-case F. The text is compared eight bytes at once, as a
// library's fast path compares a token.
constexpr int kControlAfterNullSteps = 6;

// Whether the text of a value, by its offsets, starts with these eight
// bytes, and whether it is no longer.
inline int textSteps(const Json::Value& value, const char* begin, const char* end,
                     const char (&text)[9]) {
  const std::ptrdiff_t start = value.getOffsetStart();
  if (start < 0 || end - begin - start < 8) return 0;
  std::uint64_t have = 0;
  std::uint64_t want = 0;
  std::memcpy(&have, begin + start, 8);
  std::memcpy(&want, text, 8);
  if (have != want) return 0;
  return value.getOffsetLimit() - start == 8 ? 2 : 1;
}

inline int controlAfterNullSteps(const Json::Value& value, bool inObject,
                                 const char* begin, const char* end) {
  int best = 0;
  if (value.isArray()) {
    best = std::max(best, 1);
    if (inObject) {
      best = std::max(best, 2);
      for (Json::ArrayIndex i = 0; i + 1 < value.size(); ++i) {
        if (value[i].isNull()) {
          best = std::max(best, 3);
          const Json::Value& next = value[i + 1];
          if (next.isString()) {
            best = std::max(best, 4);
            const int text = textSteps(next, begin, end, "\"\\u001F\"");
            if (text >= 1) {
              best = std::max(best, 5);
              if (text == 2) return kControlAfterNullSteps;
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
constexpr std::size_t kRepeatedNameElements = 8;

// An object, element of an array of at least kRepeatedNameElements elements
// at depth kRepeatedNameDepth or deeper, whose text gives a name twice,
// that holds an empty object and false as members.
constexpr int kRepeatedNameSteps = 6;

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
      for (const Json::Value& element : value) {
        if (element.isObject() && climb<kRepeatedNameElements>(value.size())) {
          best = std::max(best, 3);
          if (namesInText(element, begin, end) > element.size()) {
            best = std::max(best, 4);
            const bool emptyObject =
                std::any_of(element.begin(), element.end(), [](const Json::Value& member) {
                  return member.isObject() && member.empty();
                });
            if (emptyObject) {
              best = std::max(best, 5);
              const bool falseMember =
                  std::any_of(element.begin(), element.end(), [](const Json::Value& member) {
                    return member.isBool() && !member.asBool();
                  });
              if (falseMember) return kRepeatedNameSteps;
            }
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

// A negative integer below -2^53 (past the integers a double holds
// exactly) as a member of an object that is an element of an array, that
// array a member of an object, the integer at depth kNegativeIntegerDepth
// or deeper, its object holding an empty array and true as members too. Returns the steps; *found is set to the integer's
// place.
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
            const auto negative =
                std::find_if(element.begin(), element.end(), [](const Json::Value& member) {
                  return member.isInt64() && member.type() != Json::realValue &&
                         member.asInt64() < -(Json::Int64(1) << 53);
                });
            if (negative != element.end()) {
              best = std::max(best, 5);
              if (std::any_of(element.begin(), element.end(), isEmptyArray)) {
                best = std::max(best, 6);
                const bool trueMember =
                    std::any_of(element.begin(), element.end(), [](const Json::Value& member) {
                      return member.isBool() && member.asBool();
                    });
                if (trueMember) {
                  if (found != nullptr) *found = &*negative;
                  return kNegativeIntegerSteps;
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

// In an object that is an element of an array, a negative real under the
// name "scale": a name of five bytes or more (step 4) whose first five are
// those (step 5, one comparison of the bytes, which comparison tracing
// reports to an engine through an instrumented build), and no more
// (step 6). The grammar writes such a name rarely: its names are of
// random pieces (fuzz_planted_odds counts the steps before).
constexpr int kExactNameSteps = 6;
constexpr char kExactName[] = "scale";
constexpr std::size_t kExactNameSize = sizeof kExactName - 1;

inline bool isNegativeReal(const Json::Value& value) {
  return value.type() == Json::realValue && value.asDouble() < 0;
}

inline int exactNameSteps(const Json::Value& value, bool inArray) {
  int best = 0;
  if (value.isArray()) best = std::max(best, 1);
  if (value.isObject() && inArray) {
    best = std::max(best, 2);
    for (auto member = value.begin(); member != value.end(); ++member) {
      if (!isNegativeReal(*member)) continue;
      best = std::max(best, 3);
      const Json::String name = member.name();
      if (name.size() < kExactNameSize) continue;
      best = std::max(best, 4);
      if (std::memcmp(name.data(), kExactName, kExactNameSize) != 0) continue;
      best = std::max(best, 5);
      if (name.size() == kExactNameSize) return kExactNameSteps;
    }
  }
  if (value.isArray() || value.isObject())
    for (const Json::Value& child : value)
      best = std::max(best, exactNameSteps(child, value.isArray()));
  return best;
}

} // namespace planted

#endif // BENCHMARK_FUZZ_PLANTED_COMBINATIONS_H_INCLUDED
