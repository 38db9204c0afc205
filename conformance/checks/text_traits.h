// What parsers commonly refuse of a JSON text though RFC 8259 allows it, so
// that a peer's refusal of one is named by the document, not its message.
#ifndef CONFORMANCE_TEXT_TRAITS_H_INCLUDED
#define CONFORMANCE_TEXT_TRAITS_H_INCLUDED

#include <cstddef>
#include <string>

namespace conformance {

// The traits of a JSON text, in this order, joined by ", ": "scalar at the
// top", "nesting: N levels" (the depth of its arrays and objects), "value
// depth: N" (of its values: a scalar in them one level more), each when
// over 32, "U+0000 escaped",
// "number beyond a double", "number: integer part beyond a double", "number:
// exponent over 308" (less the digits after the point), "integer over
// 2^63-1", "integer below -2^63"; empty when it has none. Bytes that are no JSON text give what a scan reads of
// them. No recursion.
std::string textTraits(const char* bytes, std::size_t size);

} // namespace conformance

#endif // CONFORMANCE_TEXT_TRAITS_H_INCLUDED
