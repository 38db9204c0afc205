// scripts/compare_builds.sh through its command line: the installed library
// against itself, with a shim of our own preloaded on one side that makes
// the readers refuse a scalar at the top. The comparison must list exactly
// the documents that shim affects. The corpus directory's name is hostile
// to a shell, which must see it only as data.
#include <gtest/gtest.h>
#include <json/version.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = run_program::Result;

const std::string kVersion = JSONCPP_VERSION_STRING;

class CompareBuildsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("compare_builds_");
    corpus_ = root_ + "corpus 'q' \"d\" $(touch pwned) `touch pwned`/";
    fs::create_directory(corpus_);
    // Only the two documents with a scalar at the top change.
    test_files::write(corpus_ + "i_lonely_string.json", "\"x\"");
    test_files::write(corpus_ + "n_trailing_comma.json", "[1,]");
    test_files::write(corpus_ + "y_array.json", "[1]");
    test_files::write(corpus_ + "y_lonely_number.json", "42");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The script, run from root_ with the given NAME=VALUE settings.
  ScriptRun script(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    run_program::Options options;
    options.argv_ = {"bash", SOURCE_DIR "/scripts/compare_builds.sh"};
    options.argv_.insert(options.argv_.end(), args.begin(), args.end());
    options.workingDirectory_ = root_;
    for (const char* name : {"PRELOAD_A", "PRELOAD_B", "RUNNER_A", "RUNNER_B"})
      options.unset_.push_back(name);
    options.set_ = environment;
    return run_program::run(options);
  }

  // What the shell would have made of the corpus name had it run it.
  bool shellRanTheName() const { return fs::exists(root_ + "pwned"); }

  std::string root_;
  std::string corpus_;
};

std::string heading(const std::string& preloadA, const std::string& preloadB) {
  return "A: system" + (preloadA.empty() ? "" : " with LD_PRELOAD=" + preloadA) +
         "\nB: system" +
         (preloadB.empty() ? "" : " with LD_PRELOAD=" + preloadB) +
         "\nBaseline: jsoncpp " + kVersion +
         ", 4 documents; this run: jsoncpp " + kVersion + ", 4 documents\n";
}

TEST_F(CompareBuildsTest, ListsExactlyWhatTheShimChanges) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef STRICT_ROOT_SHIM
  const std::string shim = STRICT_ROOT_SHIM;
  const std::string runner = "RUNNER_A=" CONFORMANCE_RUNNER;
  const std::string runnerB = "RUNNER_B=" CONFORMANCE_RUNNER;
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    int status;
    std::string out;
  } rows[] = {
      {"shim on B", {runner, runnerB, "PRELOAD_B=" + shim},
       {"--no-throughput", "system", "system", corpus_}, 1,
       heading("", shim) +
           "\n"
           "i_lonely_string.json rfc8259: accepted -> rejected\n"
           "    default: accepted -> rejected\n"
           "    round trip: same -> not run\n"
           "    values: same -> not run\n"
           "y_lonely_number.json rfc8259: accepted -> rejected\n"
           "    default: accepted -> rejected\n"
           "    round trip: same -> not run\n"
           "    values: same -> not run\n"
           "    now deviates\n"
           "\n"
           "2 document(s) changed, 0 added, 0 removed\n"},
      {"shim on A", {runner, runnerB, "PRELOAD_A=" + shim},
       {"--no-throughput", "system", "system", corpus_}, 1,
       heading(shim, "") +
           "\n"
           "i_lonely_string.json rfc8259: rejected -> accepted\n"
           "    default: rejected -> accepted\n"
           "    round trip: not run -> same\n"
           "    values: not run -> same\n"
           "y_lonely_number.json rfc8259: rejected -> accepted\n"
           "    default: rejected -> accepted\n"
           "    round trip: not run -> same\n"
           "    values: not run -> same\n"
           "    no longer deviates\n"
           "\n"
           "2 document(s) changed, 0 added, 0 removed\n"},
      {"no shim", {runner, runnerB},
       {"--no-throughput", "system", "system", corpus_}, 0,
       heading("", "") + "No change from the baseline\n"},
  };
  for (const auto& row : rows) {
    const ScriptRun run = script(row.args, row.environment);
    EXPECT_EQ(row.status, run.status_) << row.name << ": " << run.err_;
    EXPECT_EQ(row.out, run.out_) << row.name;
    EXPECT_EQ("", run.err_) << row.name;
  }
  EXPECT_FALSE(shellRanTheName());
#endif
}

TEST_F(CompareBuildsTest, ErrorsEndWithStatusTwo) {
  const std::string runners[] = {"RUNNER_A=" CONFORMANCE_RUNNER,
                                 "RUNNER_B=" CONFORMANCE_RUNNER};
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {"one prefix", {"--no-throughput", "system"}, "Usage: "},
      {"unknown option", {"--fast", "system", "system"}, "unknown option --fast"},
      {"prefix not a directory", {"--no-throughput", "system", corpus_ + "none"},
       "is not a directory (nor \"system\")"},
      {"a run fails", {"--no-throughput", "system", "system", corpus_ + "none"},
       "the run against system failed"},
  };
  for (const auto& row : rows) {
    const ScriptRun run = script(row.args, {runners[0], runners[1]});
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_NE(std::string::npos, run.err_.find(row.message))
        << row.name << ": " << run.err_;
  }
  EXPECT_FALSE(shellRanTheName());
}

// No runner given: the script builds one (once, both sides being the same
// installation) in a build directory of its own.
TEST_F(CompareBuildsTest, BuildsTheRunnerItRuns) {
  const std::string buildRoot = BUILD_ROOT;
  const ScriptRun run = script({"--no-throughput", "system", "system", corpus_},
                               {"BUILD_ROOT=" + buildRoot});
  EXPECT_EQ(0, run.status_) << run.err_;
  EXPECT_EQ(heading("", "") + "No change from the baseline\n", run.out_);
  EXPECT_NE(std::string::npos, run.err_.find("  jsoncpp " + kVersion + " from "))
      << run.err_;
  EXPECT_TRUE(fs::exists(buildRoot + "/a/conformance/conformance_runner"));
  EXPECT_FALSE(fs::exists(buildRoot + "/b"));
  EXPECT_FALSE(shellRanTheName());
}

} // namespace
