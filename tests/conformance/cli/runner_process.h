// conformance_runner run through sh, for the tests of its inputs: its exit
// status, standard output and standard error, with the sharding variables
// of the environment removed.
#ifndef CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
#define CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED

#include <string>
#include <vector>

#include "support/external_program.h"
#include "support/test_files.h"

namespace runner_process {

struct RunnerRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Standard error goes to a file in directory, standard input is empty.
inline RunnerRun run(const std::string& directory,
                     const std::vector<std::string>& args) {
  using external_program::quote;
  std::string command =
      "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u TEST_SHARD_INDEX"
      " -u TEST_TOTAL_SHARDS -u TEST_SHARD_STATUS_FILE " + quote(CONFORMANCE_RUNNER);
  for (const std::string& arg : args) command += " " + quote(arg);
  const std::string errors = directory + "stderr.txt";
  command += " 2>" + quote(errors) + " </dev/null";
  RunnerRun result;
  result.status = external_program::run(command, result.out);
  result.err = test_files::read(errors);
  return result;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

} // namespace runner_process

#endif // CONFORMANCE_TESTS_RUNNER_PROCESS_H_INCLUDED
