// conformance_runner: jsoncpp's readers and writer on a corpus of JSON
// documents, each parse in a worker process. See --help.
#include "cli/console.h"
#include "cli/merge_run.h"
#include "cli/options.h"
#include "cli/run.h"
#include "cli/version.h"

namespace {

conformance::ExitStatus runCommandLine(int argc, char* argv[]) {
  using namespace conformance;
  RunOptions options;
  std::string error;
  if (!parseOptions(argc - 1, argv + 1, options, error))
    return failCommandLine(error);
  if (options.help_) {
    print(usageText());
    return ExitStatus::AllConform;
  }
  if (options.version_) {
    print(versionText());
    return ExitStatus::AllConform;
  }
  if (options.merge_) return runMerge(options);
  return runConformance(options);
}

} // namespace

int main(int argc, char* argv[]) {
  return static_cast<int>(runCommandLine(argc, argv));
}
