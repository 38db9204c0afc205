// String texts for generated documents: plain ASCII, every short escape,
// \u escapes with upper- and lower-case hex (control characters and U+0000
// among them), surrogate pairs, and raw 2-, 3- and 4-byte UTF-8.
#ifndef CONFORMANCE_GENERATED_STRINGS_H_INCLUDED
#define CONFORMANCE_GENERATED_STRINGS_H_INCLUDED

#include "inputs/generator/random.h"

#include <cstddef>
#include <string>

namespace conformance {

// Appends one string, quotes included, of "pieces" pieces (a run of ASCII,
// an escape or a character of several bytes each).
void appendString(SplitMix64& random, std::size_t pieces, std::string& out);

} // namespace conformance

#endif // CONFORMANCE_GENERATED_STRINGS_H_INCLUDED
