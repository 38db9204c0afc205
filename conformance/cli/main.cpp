// conformance_runner: jsoncpp's readers and writer on a corpus of JSON
// documents, each parse in a worker process. See --help.
#include "support/escape.h"
#include "cli/merge_run.h"
#include "cli/options.h"
#include "cli/run.h"

#include <cstdio>

int main(int argc, char* argv[]) {
  conformance::RunOptions options;
  std::string error;
  if (!conformance::parseOptions(argc - 1, argv + 1, options, error)) {
    std::fprintf(stderr,
                 "conformance_runner: %s\nTry 'conformance_runner --help'.\n",
                 conformance::escapeBytes(error).c_str());
    return conformance::kUsageError;
  }
  if (options.help_) {
    std::fputs(conformance::usageText().c_str(), stdout);
    return conformance::kAllConform;
  }
  if (options.merge_) return conformance::runMerge(options);
  return conformance::runConformance(options);
}
