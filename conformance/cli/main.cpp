// conformance_runner: jsoncpp's readers and writer on a corpus of JSON
// documents, each parse in a worker process. See --help.
#include "support/temporary_files.h"
#include "cli/command_line/console.h"
#include "cli/command_line/report_targets.h"
#include "cli/run/merge_run.h"
#include "cli/command_line/options.h"
#include "cli/run/run.h"
#include "cli/command_line/version.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A report that did not reach standard output is an error, whatever the
// run found: a full disk or a closed pipe must not pass for a clean run.
conformance::ExitStatus checkStandardOutput(conformance::ExitStatus status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  const int error = errno;
  return conformance::fail(
      std::string("cannot write the report on standard output") +
      (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

// A closed pipe or a file-size limit makes the write fail (EPIPE, EFBIG)
// instead of ending the process: the run and the merge alike then write
// their report files and end with an error that says why. Workers inherit it.
void reportFailedWrites() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

conformance::ExitStatus runCommandLine(int argc, char* argv[]) {
  using namespace conformance;
  RunOptions options;
  std::string error;
  if (!parseOptions(argc - 1, argv + 1, options, error))
    return failCommandLine(error);
  if (options.help_) {
    Console().print(usageText());
    return ExitStatus::AllConform;
  }
  if (options.version_) {
    Console().print(versionText());
    return ExitStatus::AllConform;
  }
  removeTemporariesOnSignals();
  reportFailedWrites();
  const Console console(textReportStream(options));
  if (options.merge_) return runMerge(options, console);
  return runConformance(options, console);
}

} // namespace

int main(int argc, char* argv[]) {
  return static_cast<int>(checkStandardOutput(runCommandLine(argc, argv)));
}
