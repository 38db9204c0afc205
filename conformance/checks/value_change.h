// What the writer's round trip changed in a value, in the words deviation
// kinds are made of: the fault, not the place, so that the same rewrite on
// any document reads the same.
#ifndef CONFORMANCE_VALUE_CHANGE_H_INCLUDED
#define CONFORMANCE_VALUE_CHANGE_H_INCLUDED

#include <json/value.h>

#include <string>
#include <string_view>

namespace conformance {

// The first difference between the value written and the value read back,
// walked in the same order as the reference comparison: "string: invalid
// UTF-8 rewritten", "string: other bytes", "number: other real", "number:
// integer became real", "array: element missing", "string instead of
// number", ...; "same value" when none is found.
std::string describeChange(const Json::Value& written, const Json::Value& readBack);

// Words for two strings that differ: "invalid UTF-8 rewritten" when the first
// is not UTF-8, "cut at a zero byte" when the second is its prefix up to a
// zero byte, "other bytes" otherwise.
std::string stringChange(std::string_view before, std::string_view after);

} // namespace conformance

#endif // CONFORMANCE_VALUE_CHANGE_H_INCLUDED
