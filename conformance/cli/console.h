// What the runner prints outside its reports: the report's text as it is,
// and errors, escaped since they name paths and values from the command line
// or a directory.
#ifndef CONFORMANCE_CONSOLE_H_INCLUDED
#define CONFORMANCE_CONSOLE_H_INCLUDED

#include "cli/exit_status.h"

#include <string>

namespace conformance {

// Writes the text to standard output as it is.
void print(const std::string& text);

// Writes "conformance_runner: MESSAGE" to standard error, escaped; returns
// ExitStatus::Error. Every failure of the runner ends here.
ExitStatus fail(const std::string& message);

// fail() for a command line that cannot be read, with a pointer to --help.
ExitStatus failCommandLine(const std::string& message);

} // namespace conformance

#endif // CONFORMANCE_CONSOLE_H_INCLUDED
