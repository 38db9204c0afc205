// A test-only entry to the suite that, unlike suite_runner, hands its command
// line to the runner: "--list-tests", "--test NAME" and the exit statuses
// 0, 1 and 2 are then available, e.g. to run one case per CTest test.
//
// Without --test or --list-tests it honours the sharding variables of
// GoogleTest (GTEST_SHARD_INDEX, GTEST_TOTAL_SHARDS) and Bazel
// (TEST_SHARD_INDEX, TEST_TOTAL_SHARDS, TEST_SHARD_STATUS_FILE): shard K of
// N runs the cases at registration positions i with i % N == K.
#include <jsontest.h>
#include "cli/command_line/shard_environment.h"
#include <test_main.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool choosesCases(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--test" || argument == "--list-tests") return true;
  }
  return false;
}

} // namespace

int main(int argc, char* argv[]) {
  if (choosesCases(argc, argv))
    return test_main(argc, const_cast<const char**>(argv));

  conformance::Shard shard;
  std::string error;
  if (!conformance::chooseShard(
          nullptr, [](const char* name) { return std::getenv(name); }, shard,
          error)) {
    std::fprintf(stderr, "suite_cli: %s\n", error.c_str());
    return 2;
  }
  if (shard.count_ == 0)
    return test_main(argc, const_cast<const char**>(argv));

  // The shard's cases as --test arguments after the others.
  JsonTest::Runner runner;
  registerSuiteCases(runner);
  std::vector<std::string> names;
  for (unsigned int i = 0; i < runner.testCount(); ++i) {
    if (conformance::shardHolds(shard, i)) names.push_back(runner.testNameAt(i));
  }
  // More shards than cases: this one runs none, as GoogleTest's would.
  if (names.empty()) return JsonTest::Runner().runAllTest(true) ? 0 : 1;
  std::vector<const char*> arguments(argv, argv + argc);
  for (const std::string& name : names) {
    arguments.push_back("--test");
    arguments.push_back(name.c_str());
  }
  return runner.runCommandLine(static_cast<int>(arguments.size()),
                               arguments.data());
}
