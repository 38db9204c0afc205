#include "cli/console.h"

#include "support/escape.h"

#include <cstdio>

namespace conformance {

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

ExitStatus fail(const std::string& message) {
  std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(message).c_str());
  return ExitStatus::Error;
}

ExitStatus failCommandLine(const std::string& message) {
  fail(message);
  std::fputs("Try 'conformance_runner --help'.\n", stderr);
  return ExitStatus::Error;
}

} // namespace conformance
