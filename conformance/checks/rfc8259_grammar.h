// Whether bytes are a JSON text, checked without the limits parsers have.
#ifndef CONFORMANCE_RFC8259_GRAMMAR_H_INCLUDED
#define CONFORMANCE_RFC8259_GRAMMAR_H_INCLUDED

#include <cstddef>
#include <string>

namespace conformance {

// True when the bytes are one JSON text of RFC 8259: any value, with only
// whitespace (space, tab, LF, CR) around it; strings of well-formed UTF-8
// (RFC 3629: no overlong forms, no encoded surrogates, nothing past
// U+10FFFF); and \u escapes of surrogates only as high-low pairs.
//
// The grammar alone allows a lone surrogate escape (section 8.2 only warns
// about it); it is refused here because the reference parser refuses it,
// and this check decides whether the reference refused a document for a
// limit of its own or for a fault in the text: it must not call a document
// with a lone surrogate "valid but too deep".
//
// No limit on depth, length or number size; no recursion.
bool isJsonText(const char* bytes, std::size_t size);

// The first rule of that grammar the bytes break, reading from the front, in
// words that name the fault and not its place: "number: leading zero",
// "string: invalid UTF-8 (overlong form)", "text after the value: zero
// byte", "comment"; empty for a JSON text. Deviation kinds are made of it.
std::string brokenRule(const char* bytes, std::size_t size);

// Where, from the front, that rule was found broken: a byte of the value
// that breaks it (or the last byte, for a text that ends too soon); size for
// a JSON text.
std::size_t brokenRuleOffset(const char* bytes, std::size_t size);

} // namespace conformance

#endif // CONFORMANCE_RFC8259_GRAMMAR_H_INCLUDED
