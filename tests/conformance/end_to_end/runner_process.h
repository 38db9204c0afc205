// conformance_runner as every end-to-end test starts it: the runner built
// with this project (CONFORMANCE_RUNNER, defined by add_runner_tests) with
// the given arguments, no shell, empty standard input and the sharding
// variables of the environment removed. A test changes the rest of the
// options (shim, environment, directory, limits) where it needs to.
#ifndef CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
#define CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED

#include <string>
#include <vector>

#include "support/run_program.h"

namespace runner_process {

using RunnerRun = run_program::Result;

inline run_program::Options options(const std::vector<std::string>& args) {
  run_program::Options options;
  options.argv_ = {CONFORMANCE_RUNNER};
  options.argv_.insert(options.argv_.end(), args.begin(), args.end());
  options.stdin_ = std::string();
  return options;
}

inline RunnerRun run(const std::vector<std::string>& args) {
  return run_program::run(options(args));
}

} // namespace runner_process

#endif // CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
