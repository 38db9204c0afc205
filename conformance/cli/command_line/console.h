// What the runner prints outside its reports: the report's text as it is,
// and errors, escaped since they name paths and values from the command line
// or a directory.
#ifndef CONFORMANCE_CONSOLE_H_INCLUDED
#define CONFORMANCE_CONSOLE_H_INCLUDED

#include "cli/command_line/exit_status.h"

#include <cstdio>
#include <string>

namespace conformance {

// Writes the text to the text report's stream as it is: standard output,
// unless a report file is "-".
void print(const std::string& text);

void sendTextReportTo(std::FILE* stream);
std::FILE* textReport();

// Writes "conformance_runner: MESSAGE" to standard error, escaped; returns
// ExitStatus::Error. Every failure of the runner ends here.
ExitStatus fail(const std::string& message);

// fail() for a command line that cannot be read, with a pointer to --help.
ExitStatus failCommandLine(const std::string& message);

} // namespace conformance

#endif // CONFORMANCE_CONSOLE_H_INCLUDED
