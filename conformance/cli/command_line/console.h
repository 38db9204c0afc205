// What the runner prints outside its report files: the text report as it
// is, on the stream the command line chose for it, and errors, escaped since
// they name paths and values from the command line or a directory.
#ifndef CONFORMANCE_CONSOLE_H_INCLUDED
#define CONFORMANCE_CONSOLE_H_INCLUDED

#include "cli/command_line/exit_status.h"

#include <cstdio>
#include <string>

namespace conformance {

// The text report's stream: standard output, or standard error when
// standard output holds a report file.
class Console {
public:
  explicit Console(std::FILE* text = stdout) : text_(text) {}

  // Writes the text as it is.
  void print(const std::string& text) const;
  void flush() const;
  // Whether the report goes to a terminal, where progress is one line.
  bool onTerminal() const;

private:
  std::FILE* text_;
};

// Writes "conformance_runner: MESSAGE" to standard error, escaped; returns
// ExitStatus::Error. Every failure of the runner ends here.
ExitStatus fail(const std::string& message);

// The same line for a note, which fails nothing.
void note(const std::string& message);

// fail() for a command line that cannot be read, with a pointer to --help.
ExitStatus failCommandLine(const std::string& message);

} // namespace conformance

#endif // CONFORMANCE_CONSOLE_H_INCLUDED
