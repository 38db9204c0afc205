/*
 * Names the first difference between two jsoncpp values as a short phrase that holds neither path
 * nor value. firstChange() recurses through both in step; an empty string means agreement so far,
 * and the first phrase found is handed up unchanged. describeChange() turns an empty result at the
 * root into "same value". Differing strings are worded by stringChange(), which callers may also
 * use on its own, and differing numbers by numberChange().
 */
#include "checks/value_change.h"

#include "checks/value_text.h"

#include <simdjson.h>


namespace conformance {
namespace {

bool isReal(const Json::Value& value) { return value.type() == Json::realValue; }

std::string numberChange(const Json::Value& before, const Json::Value& after) {
  if (isReal(before) && isReal(after)) return "number: other real";
  if (isReal(after)) return "number: integer became real";
  if (isReal(before)) return "number: real became integer";
  return "number: other integer";
}

// Walks both values; empty while they agree.
std::string firstChange(const Json::Value& before, const Json::Value& after) {
  const ValueKind kind = libraryKind(before);
  if (kind != libraryKind(after))
    return std::string(valueKindName(libraryKind(after))) + " instead of " +
           valueKindName(kind);
  switch (kind) {
  case ValueKind::Null:
    return std::string();
  case ValueKind::Boolean:
    return before.asBool() == after.asBool() ? std::string() : "boolean: other value";
  case ValueKind::Number:
    // Json::Value's == compares types before values, so 1 and 1.0 differ here and numberChange()
    // says which side is real.
    return before == after ? std::string() : numberChange(before, after);
  case ValueKind::String: {
    const char* begin = nullptr;
    const char* end = nullptr;
    before.getString(&begin, &end);
    const std::string_view first(begin, end - begin);
    after.getString(&begin, &end);
    const std::string_view second(begin, end - begin);
    return first == second ? std::string() : "string: " + stringChange(first, second);
  }
  case ValueKind::Array: {
    const Json::ArrayIndex size = before.size();
    // Stops at the shorter length, so a changed element is reported before a changed length: [1,2]
    // against [3] is "number: other integer", not "array: element missing".
    for (Json::ArrayIndex i = 0; i < size && i < after.size(); ++i) {
      std::string change = firstChange(before[i], after[i]);
      if (!change.empty()) return change;
    }
    if (size == after.size()) return std::string();
    return size > after.size() ? "array: element missing" : "array: element added";
  }
  case ValueKind::Object:
    // A name is a string too, rewritten by the same rule; two names that
    // become one also merge their members, which is the same fault.
    for (const std::string& name : before.getMemberNames())
      if (!simdjson::validate_utf8(name.data(), name.size()) &&
          after.find(name.data(), name.data() + name.size()) == nullptr)
        return "string: invalid UTF-8 rewritten";
    // Must follow the UTF-8 pass above, or a rewritten name would be reported as a missing member.
    for (const std::string& name : before.getMemberNames()) {
      const Json::Value* other = after.find(name.data(), name.data() + name.size());
      if (other == nullptr) return "object: member missing";
      std::string change = firstChange(before[name], *other);
      if (!change.empty()) return change;
    }
    return before.size() == after.size() ? std::string() : "object: member added";
  }
  return std::string();
}

} // namespace

std::string describeChange(const Json::Value& written, const Json::Value& readBack) {
  const std::string change = firstChange(written, readBack);
  return change.empty() ? "same value" : change;
}

std::string stringChange(std::string_view before, std::string_view after) {
  // The strings must already differ; equal ones are not recognised here.
  if (!simdjson::validate_utf8(before.data(), before.size()))
    return "invalid UTF-8 rewritten";
  // The size test keeps the index in range. "ab\0c" read back as "ab" has its zero byte at index
  // 2, the length of what came back.
  if (after.size() < before.size() && before[after.size()] == '\0' &&
      before.substr(0, after.size()) == after)
    return "cut at a zero byte";
  return "other bytes";
}

} // namespace conformance
