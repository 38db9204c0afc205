/*
 * Writes the report text to its chosen stream byte for byte, and sends messages to standard error
 * through note(), which escapes them and on which both failure functions build.
 */
#include "cli/command_line/console.h"

#include "support/escape.h"

#include <unistd.h>

#include <cstdio>

namespace conformance {

namespace {
// Every line the runner writes on standard error starts so.
const char kMessagePrefix[] = "conformance_runner: ";
} // namespace

void Console::print(const std::string& text) const {
  std::fwrite(text.data(), 1, text.size(), text_);
}

void Console::flush() const { std::fflush(text_); }

bool Console::onTerminal() const {
  // A Console on standard error answers false even when that is a terminal.
  return text_ == stdout && isatty(STDOUT_FILENO);
}

void note(const std::string& message) {
  std::fprintf(stderr, "%s%s\n", kMessagePrefix, escapeBytes(message).c_str());
}

ExitStatus fail(const std::string& message) {
  note(message);
  return ExitStatus::Error;
}

ExitStatus failCommandLine(const std::string& message) {
  fail(message);
  std::fputs("Try 'conformance_runner --help'.\n", stderr);
  return ExitStatus::Error;
}

} // namespace conformance
