#include "cli/command_line/console.h"

#include "support/escape.h"

#include <cstdio>

namespace conformance {

namespace {
std::FILE* textReport_ = nullptr;
} // namespace

void sendTextReportTo(std::FILE* stream) { textReport_ = stream; }

std::FILE* textReport() { return textReport_ != nullptr ? textReport_ : stdout; }

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), textReport());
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
