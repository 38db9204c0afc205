#include "cli/console.h"

#include "support/escape.h"
#include "cli/run.h"

#include <cstdio>

namespace conformance {

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(message).c_str());
  return kUsageError;
}

} // namespace conformance
