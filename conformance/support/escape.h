// Raw document bytes made safe to print anywhere: a terminal, a JSON string,
// XML or HTML (after the markup's own escaping).
#ifndef CONFORMANCE_ESCAPE_H_INCLUDED
#define CONFORMANCE_ESCAPE_H_INCLUDED

#include <string>

namespace conformance {

// Printable ASCII (0x20-0x7E) stays as it is except the backslash, which is
// doubled; LF, CR and tab become \n, \r and \t; every other byte is \xNN
// (upper-case hex). The result is plain printable ASCII.
std::string escapeBytes(const std::string& bytes);

// The inverse of escapeBytes; false when the text is not in that form.
bool unescapeBytes(const std::string& escaped, std::string& bytes);

} // namespace conformance

#endif // CONFORMANCE_ESCAPE_H_INCLUDED
