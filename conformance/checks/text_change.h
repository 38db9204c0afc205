// How an r_ text changed: told by the first token of the document and of
// the written text that differ, so that each fault of the writer is its own
// kind. Made in the worker, which has both texts whole.
#ifndef CONFORMANCE_TEXT_CHANGE_H_INCLUDED
#define CONFORMANCE_TEXT_CHANGE_H_INCLUDED

#include <string>
#include <string_view>

namespace conformance {

// One of
//   number: more digits than the shortest that reads back  (0.1 as 0.10000000000000001)
//   number: other form, same value      (1e0 as 1.0, 1E2 as 100.0)
//   number: other value
//   string: escaped differently         ("\/" as "/", "\u00e9" as "é")
//   string: other bytes
//   whitespace                          (whitespace the writer leaves out)
//   other
// "same text" when the texts are equal.
std::string describeTextChange(std::string_view document, std::string_view written);

} // namespace conformance

#endif // CONFORMANCE_TEXT_CHANGE_H_INCLUDED
