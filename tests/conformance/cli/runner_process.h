// conformance_runner run for the tests of its inputs: its exit status,
// standard output and standard error, with empty standard input and the
// sharding variables of the environment removed.
#ifndef CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
#define CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED

#include <string>
#include <vector>

#include "support/run_program.h"

namespace runner_process {

using RunnerRun = run_program::Result;

inline RunnerRun run(const std::vector<std::string>& args) {
  run_program::Options options;
  options.argv_ = {CONFORMANCE_RUNNER};
  options.argv_.insert(options.argv_.end(), args.begin(), args.end());
  options.stdin_ = std::string();
  return run_program::run(options);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

} // namespace runner_process

#endif // CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
