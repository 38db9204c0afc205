// The library's tree of a document against the reference's tree of the same
// bytes, when both accepted it.
//
// Kinds must agree (null, boolean, number, string, array, object). Numbers
// are compared by value:
// - the reference holds an integer (its int64 or uint64): the library's value
//   must be that integer exactly, and its isInt64() and isUInt64() must say
//   what the integer's range says. A library real passes if it is exactly
//   that integer: "-0" is integer 0 in both parsers, and a real -0.0 from the
//   library would match it too.
// - the reference holds a double: a library real must have the same bits; a
//   library integer must be exactly that double's value, so 1E2 is matched
//   by a real 100.0 or an integer 100, and -0.0 only by a real -0.0 (an
//   integer carries no sign).
// Integers past 64 bits and numbers past a double's range never get here:
// the reference refuses them as a limit of its own.
// Strings compare byte for byte, zero bytes included; arrays element by
// element.
// Objects compare by name, since the library keeps members sorted by name:
// every member of the reference must be in the library with the same value,
// and the library must have no other. Of a repeated name the library keeps
// one value (jsoncpp 1.9.5: the last); it is compared with the reference's
// last occurrence of the name.
//
// The first difference is reported, in the reference document's order (and
// after it, the library's extra members in name order), as a JSON Pointer
// (RFC 6901; "" is the whole document) and both values' texts; a member or
// element that one side lacks shows as "missing".
#ifndef CONFORMANCE_VALUE_COMPARISON_H_INCLUDED
#define CONFORMANCE_VALUE_COMPARISON_H_INCLUDED

#include "checks/reference_parser.h"
#include "model/results.h"

#include <json/value.h>
#include <simdjson.h>

namespace conformance {

// The library's tree against the tree of the parser's last document; NotRun
// when the reference did not accept that document.
ValueComparison compareWithReference(const ReferenceParser& parser,
                                     const Json::Value& libraryTree);

// The same for a reference tree at hand. The recursion is as deep as the
// shallower tree, and simdjson's trees are at most 1024 deep.
ValueComparison compareValues(const Json::Value& libraryTree,
                              simdjson::dom::element referenceTree);

} // namespace conformance

#endif // CONFORMANCE_VALUE_COMPARISON_H_INCLUDED
