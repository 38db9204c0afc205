/*
 * Holds the process-wide choice of stream for the report text, and sends errors to standard error
 * whatever that choice is.
 */
#include "cli/console.h"

#include "support/escape.h"
#include "cli/run.h"

#include <cstdio>

namespace conformance {

namespace {
// Null stands for standard output, resolved at each textReport() call.
std::FILE* textReport_ = nullptr;
} // namespace

void sendTextReportTo(std::FILE* stream) { textReport_ = stream; }

std::FILE* textReport() { return textReport_ != nullptr ? textReport_ : stdout; }

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), textReport());
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(message).c_str());
  return kUsageError;
}

} // namespace conformance
