// Keeps an observed value on one line: bytes outside printable ASCII become
// \xNN and a backslash is doubled, so that every byte stays visible.
#ifndef OBSERVER_ESCAPE_H_INCLUDED
#define OBSERVER_ESCAPE_H_INCLUDED

#include <string>

namespace observer {

std::string escapeLine(const std::string& text);

} // namespace observer

#endif // OBSERVER_ESCAPE_H_INCLUDED
