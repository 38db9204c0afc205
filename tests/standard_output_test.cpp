// suite_runner, demo and suite_cli with standard output on a full device: a
// report that could not be written is said on standard error and changes the
// status. The device is a node made in the test's own directory with the
// numbers of a full device.
#include <gtest/gtest.h>

#include "support/run_program.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct OutputCase {
  const char* program;
  std::vector<std::string> args;
  int status;
};

// Runs the program with standard output on OUT; returns its exit status and
// sets err to what it wrote on standard error.
int runWithOutput(const OutputCase& test, const fs::path& out, std::string& err) {
  run_program::Options options;
  options.argv_ = {test.program};
  options.argv_.insert(options.argv_.end(), test.args.begin(), test.args.end());
  options.stdout_ = run_program::Output::File;
  options.stdoutPath_ = out.string();
  const run_program::Result result = run_program::run(options);
  err = result.err_;
  return result.status_;
}

TEST(StandardOutputTest, AReportThatCannotBeWrittenIsAnError) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/standard_output.XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path directory = pattern;
  const fs::path full = directory / "full";
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    fs::remove_all(directory);
    GTEST_SKIP() << "mknod is not allowed here";
  }
  // suite_runner's status is 0 by design, whatever happens: the lost report
  // is said on standard error, and a caller finds no summary line.
  const std::vector<OutputCase> cases = {
      {SUITE_RUNNER, {}, 0},
      {DEMO, {}, 2},
      {SUITE_CLI, {"--list-tests"}, 2},
      {SUITE_CLI, {"--test", "ValueTest/null"}, 2},
  };
  for (const OutputCase& test : cases) {
    SCOPED_TRACE(std::string(test.program) + (test.args.empty() ? "" : " " + test.args[0]));
    std::string err;
    EXPECT_EQ(runWithOutput(test, full, err), test.status);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  }
  fs::remove_all(directory);
}

} // namespace
