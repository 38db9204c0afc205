// suite_runner, demo and suite_cli with standard output on a full device: a
// report that could not be written is said on standard error and changes the
// status. The device is a node made in the test's own directory with the
// numbers of a full device.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct OutputCase {
  const char* program;
  std::vector<std::string> args;
  int status;
};

// Runs PROGRAM with standard output on OUT; returns its exit status and
// sets err to what it wrote on standard error.
int runWithOutput(const OutputCase& test, const fs::path& out, const fs::path& errFile,
                  std::string& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int outFd = open(out.c_str(), O_WRONLY);
    const int errFd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(outFd, 1);
    dup2(errFd, 2);
    for (const char* name : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "TEST_SHARD_INDEX",
                             "TEST_TOTAL_SHARDS", "TEST_SHARD_STATUS_FILE"})
      unsetenv(name);
    std::vector<char*> argv{const_cast<char*>(test.program)};
    for (const std::string& arg : test.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(test.program, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream in(errFile);
  std::ostringstream text;
  text << in.rdbuf();
  err = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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
    EXPECT_EQ(runWithOutput(test, full, directory / "err", err), test.status);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  }
  fs::remove_all(directory);
}

} // namespace
