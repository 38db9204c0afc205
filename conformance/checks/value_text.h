// Short texts of values, as deviation records show them: 1.5, "abc", true,
// null, array of 3, object of 2 members. Texts are raw bytes (strings keep
// theirs, zero bytes included); the reporter escapes them.
#ifndef CONFORMANCE_VALUE_TEXT_H_INCLUDED
#define CONFORMANCE_VALUE_TEXT_H_INCLUDED

#include <json/value.h>
#include <simdjson.h>

#include <cstddef>
#include <string>

namespace conformance {

// The kinds of JSON value, which both trees must agree on.
enum class ValueKind { Null, Boolean, Number, String, Array, Object };

ValueKind libraryKind(const Json::Value& value);
const char* valueKindName(ValueKind kind);  // "null", "boolean", ...
ValueKind referenceKind(simdjson::dom::element value);

// The shortest text that reads back as the same double, always marked as a
// real: 100.0, -0.0, 0.1, 1e+300, 5e-324.
std::string realText(double value);

// With withKind (used when the kinds differ) numbers and strings are named:
// number 1, string "1"; the other texts name their kind anyway.
std::string libraryValueText(const Json::Value& value, bool withKind);
std::string referenceValueText(simdjson::dom::element value, bool withKind);

// The whole value as the library holds it, in JSON's shape with no
// whitespace: [1,2.5,"abc",{"a":null}]. Strings and names are their bytes
// in quotes, none escaped (the reporter escapes the text), so ["\xFF"]
// shows the byte FF where the writer prints "\ufffd". Made without
// recursion: a deep value takes no stack.
std::string valueNotation(const Json::Value& value);

// A string's bytes in quotes. Past 200 bytes, 200 of them are shown,
// starting a little before byte "from" (where a difference starts) when that
// byte would not show otherwise, with "..." outside the quotes where bytes
// are left out and the length at the end: ..."xyz"... (1234 bytes).
std::string stringText(const char* bytes, std::size_t size, std::size_t from);

} // namespace conformance

#endif // CONFORMANCE_VALUE_TEXT_H_INCLUDED
