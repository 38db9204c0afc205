// What the runner prints outside its reports: the report's text as it is,
// and errors, escaped since they name paths and values from the command line
// or a directory.
#ifndef CONFORMANCE_CONSOLE_H_INCLUDED
#define CONFORMANCE_CONSOLE_H_INCLUDED

#include <string>

namespace conformance {

// Writes the text to standard output as it is.
void print(const std::string& text);

// Writes "conformance_runner: MESSAGE" to standard error, escaped; returns
// the exit status of a usage error.
int usageError(const std::string& message);

} // namespace conformance

#endif // CONFORMANCE_CONSOLE_H_INCLUDED
