// conformance_runner: jsoncpp's readers and writer on a corpus of JSON
// documents, each parse in a worker process. See --help.
#include "support/escape.h"
#include "support/temporary_files.h"
#include "cli/console.h"
#include "cli/merge_run.h"
#include "cli/options.h"
#include "cli/run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A report that did not reach standard output is an error, whatever the
// run found: a full disk or a closed pipe must not pass for a clean run.
int checkStandardOutput(int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  return conformance::usageError(
      std::string("cannot write the report on standard output") +
      (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

int run(const conformance::RunOptions& options) {
  if (options.help_) {
    std::fputs(conformance::usageText().c_str(), stdout);
    return conformance::kAllConform;
  }
  conformance::removeTemporariesOnSignals();
  if (options.merge_) return conformance::runMerge(options);
  return conformance::runConformance(options);
}

} // namespace

int main(int argc, char* argv[]) {
  conformance::RunOptions options;
  std::string error;
  if (!conformance::parseOptions(argc - 1, argv + 1, options, error)) {
    std::fprintf(stderr,
                 "conformance_runner: %s\nTry 'conformance_runner --help'.\n",
                 conformance::escapeBytes(error).c_str());
    return conformance::kUsageError;
  }
  return checkStandardOutput(run(options));
}
