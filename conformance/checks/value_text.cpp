/*
 * Turns values of either tree into the short texts that reports show, and maps both libraries'
 * types onto one ValueKind so that they can be compared. libraryValueText() and
 * referenceValueText() share the helpers for numbers, strings and counts, so equal values give
 * equal texts on both sides. Containers are only counted there; valueNotation() is the one that
 * writes a jsoncpp value out in full, with a stack of its own in place of recursion.
 */
#include "checks/value_text.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace conformance {

std::string realText(double value) {
  char buffer[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // double, whatever the locale. It adds no terminator, so result.ptr marks the end. The "n"
  // searched for below keeps "inf" and "nan" from gaining a ".0".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Integral reals print as "100" and "-0": mark them as reals.
  if (text.find_first_of(".en") == std::string::npos)
    text += ".0";
  return text;
}

const char* valueKindName(ValueKind kind) {
  switch (kind) {
  case ValueKind::Null: return "null";
  case ValueKind::Boolean: return "boolean";
  case ValueKind::Number: return "number";
  case ValueKind::String: return "string";
  case ValueKind::Array: return "array";
  case ValueKind::Object: return "object";
  }
  return "?";
}

namespace {

const std::size_t kMaxStringBytes = 200;
const std::size_t kContextBytes = 20;  // shown before a difference

template <typename Number> std::string integerText(Number value) {
  // The longest 64-bit integer takes 20 characters, so the conversion cannot run out of room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Only a count of exactly 1 takes the singular: "object of 1 member", "object of 0 members".
// Arrays pass two empty words and end at the number.
std::string countText(std::size_t count, const char* kind, const char* one,
                      const char* many) {
  return std::string(kind) + " of " + integerText(count) +
         (count == 1 ? one : many);
}

std::string named(ValueKind kind, const std::string& text, bool withKind) {
  if (!withKind)
    return text;
  return std::string(valueKindName(kind)) + " " + text;
}

} // namespace

ValueKind libraryKind(const Json::Value& value) {
  switch (value.type()) {
  case Json::nullValue: return ValueKind::Null;
  case Json::booleanValue: return ValueKind::Boolean;
  // Integers and reals are one kind, so 1 against 1.0 is a difference of value to the callers, not
  // of kind.
  case Json::intValue:
  case Json::uintValue:
  case Json::realValue: return ValueKind::Number;
  case Json::stringValue: return ValueKind::String;
  case Json::arrayValue: return ValueKind::Array;
  case Json::objectValue: return ValueKind::Object;
  }
  return ValueKind::Null;
}

ValueKind referenceKind(simdjson::dom::element value) {
  switch (value.type()) {
  case simdjson::dom::element_type::NULL_VALUE: return ValueKind::Null;
  case simdjson::dom::element_type::BOOL: return ValueKind::Boolean;
  case simdjson::dom::element_type::INT64:
  case simdjson::dom::element_type::UINT64:
  case simdjson::dom::element_type::DOUBLE: return ValueKind::Number;
  case simdjson::dom::element_type::STRING: return ValueKind::String;
  case simdjson::dom::element_type::ARRAY: return ValueKind::Array;
  case simdjson::dom::element_type::OBJECT: return ValueKind::Object;
  }
  return ValueKind::Null;
}

std::string libraryValueText(const Json::Value& value, bool withKind) {
  const ValueKind kind = libraryKind(value);
  switch (value.type()) {
  case Json::nullValue: return "null";
  case Json::booleanValue: return value.asBool() ? "true" : "false";
  case Json::intValue: return named(kind, integerText(value.asInt64()), withKind);
  case Json::uintValue:
    return named(kind, integerText(value.asUInt64()), withKind);
  case Json::realValue: return named(kind, realText(value.asDouble()), withKind);
  case Json::stringValue: {
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    return named(kind, stringText(begin, end - begin, 0), withKind);
  }
  case Json::arrayValue: return countText(value.size(), "array", "", "");
  case Json::objectValue:
    return countText(value.size(), "object", " member", " members");
  }
  return "?";
}

namespace {

// One container being written. value_ and next_ point into the caller's tree, which must not
// change meanwhile; first_ stays true until a child is written and decides on the comma.
struct OpenContainer {
  const Json::Value* value_;
  Json::Value::const_iterator next_;
  bool first_;
};

std::string quoted(const std::string& bytes) { return "\"" + bytes + "\""; }

bool isContainer(const Json::Value& value) {
  return value.type() == Json::arrayValue || value.type() == Json::objectValue;
}

std::string scalarNotation(const Json::Value& value) {
  if (value.type() != Json::stringValue) return libraryValueText(value, false);
  const char* begin = nullptr;
  const char* end = nullptr;
  value.getString(&begin, &end);
  return quoted(std::string(begin, end));
}

} // namespace

std::string valueNotation(const Json::Value& value) {
  std::string out;
  std::vector<OpenContainer> open;
  const Json::Value* current = &value;
  // Each turn writes current, if there is one, then moves the innermost open container on by one
  // step. For [1,{"a":2}] the turns write "[", "1", ",{" with "a":, "2", "}" and "]" in that
  // order.
  for (;;) {
    if (current != nullptr && isContainer(*current)) {
      out += current->type() == Json::arrayValue ? '[' : '{';
      open.push_back({current, current->begin(), true});
    } else if (current != nullptr) {
      out += scalarNotation(*current);
    }
    // Null from here on means that there is nothing to write; the closing branch below goes round
    // again in that state.
    current = nullptr;
    // Reached with nothing open after a scalar root or once the outermost container is closed.
    if (open.empty()) return out;
    // Taken afresh on each turn, since push_back() may move the vector's elements.
    OpenContainer& top = open.back();
    const bool array = top.value_->type() == Json::arrayValue;
    if (top.next_ == top.value_->end()) {
      out += array ? ']' : '}';
      open.pop_back();
      continue;
    }
    if (!top.first_) out += ',';
    top.first_ = false;
    if (!array) out += quoted(top.next_.name()) + ":";
    // Points at the child in the tree, not at the iterator, so the step after it does not disturb
    // it.
    current = &*top.next_;
    ++top.next_;
  }
}

std::string referenceValueText(simdjson::dom::element value, bool withKind) {
  const ValueKind kind = referenceKind(value);
  switch (value.type()) {
  case simdjson::dom::element_type::NULL_VALUE: return "null";
  case simdjson::dom::element_type::BOOL:
    return value.get_bool().value_unsafe() ? "true" : "false";
  case simdjson::dom::element_type::INT64:
    return named(kind, integerText(value.get_int64().value_unsafe()), withKind);
  case simdjson::dom::element_type::UINT64:
    return named(kind, integerText(value.get_uint64().value_unsafe()),
                 withKind);
  case simdjson::dom::element_type::DOUBLE:
    return named(kind, realText(value.get_double().value_unsafe()), withKind);
  case simdjson::dom::element_type::STRING: {
    const std::string_view text = value.get_string().value_unsafe();
    return named(kind, stringText(text.data(), text.size(), 0), withKind);
  }
  case simdjson::dom::element_type::ARRAY: {
    // Held here: a range-for over value_unsafe() would outlive the result.
    const simdjson::dom::array array = value.get_array().value_unsafe();
    // Counted by walking: simdjson's own size() stops at 0xFFFFFF, which would misstate a larger
    // array.
    std::size_t count = 0;
    for (simdjson::dom::element element : array) {
      (void)element;
      ++count;
    }
    return countText(count, "array", "", "");
  }
  case simdjson::dom::element_type::OBJECT: {
    const simdjson::dom::object object = value.get_object().value_unsafe();
    std::size_t count = 0;
    for (simdjson::dom::key_value_pair member : object) {
      (void)member;
      ++count;
    }
    return countText(count, "object", " member", " members");
  }
  }
  return "?";
}

std::string stringText(const char* bytes, std::size_t size, std::size_t from) {
  if (size <= kMaxStringBytes)
    return "\"" + std::string(bytes, size) + "\"";
  std::size_t start = 0;
  // The first 200 bytes serve while at least 20 bytes follow from within them: from 179 starts at
  // 0, from 180 starts at 160. In this branch from is at least 180, so the subtraction cannot
  // wrap.
  if (from + kContextBytes >= kMaxStringBytes)
    start = from - kContextBytes;
  // Keeps the window full near the end: with 250 bytes and from 240, start falls from 220 to 50.
  // The size is above 200 here, so this cannot wrap either.
  if (start > size - kMaxStringBytes)
    start = size - kMaxStringBytes;
  const std::size_t stop = start + kMaxStringBytes;
  std::string text = start > 0 ? "...\"" : "\"";
  text.append(bytes + start, kMaxStringBytes);
  text += stop < size ? "\"..." : "\"";
  return text + " (" + integerText(size) + " bytes)";
}

} // namespace conformance
