// UTF-8 as the reports check it, before they copy text into JSON or markup.
#ifndef CONFORMANCE_UTF8_H_INCLUDED
#define CONFORMANCE_UTF8_H_INCLUDED

#include <cstddef>
#include <string>

namespace conformance {

// The length of the valid UTF-8 sequence at text[i], or 0 when there is none
// (stray continuation bytes, overlong forms, surrogates, past U+10FFFF).
std::size_t utf8SequenceLength(const std::string& text, std::size_t i);

// Whether text can stand raw on one line of a report: valid UTF-8 without
// control characters (C0, DEL, C1), which would move or recolour a
// terminal's text or start another line.
bool isOneLineText(const std::string& text);

} // namespace conformance

#endif // CONFORMANCE_UTF8_H_INCLUDED
