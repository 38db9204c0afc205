// The scripts' errors through their command lines: status 2, with a
// message, and never 1, which is each script's finding. Also
// common.sh's replace_file, by which known_deviations.sh rewrites its page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scripts/script_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using script_run::contains;

// Every script that sources common.sh.
const char* const kScripts[] = {
    "benchmark_fuzzing.sh", "benchmark_library.sh", "benchmark_runner.sh", "compare_builds.sh",
    "compare_compilers.sh", "compare_throughput.sh", "fetch_debian_jsoncpp.sh",
    "known_deviations.sh",  "library_coverage.sh", "run_benchmark.sh",
    "run_conformance.sh",   "run_suite.sh",        "run_tests.sh",
};

class ScriptErrorsTest : public ::testing::Test {
protected:
  void SetUp() override { root_ = test_files::freshDirectory("script_errors_"); }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_;
};

// Refused before anything runs: no build directory is made.
TEST_F(ScriptErrorsTest, RefusesJobsThatAreNoPositiveNumber) {
  const std::string build = root_ + "build";
  for (const char* script : kScripts) {
    for (const std::string jobs : {"0", "00", "-1", "two", "1.5", " 2"}) {
      const run_program::Result run = script_run::run(
          script, {"system", "system"},
          {"JOBS=" + jobs, "BUILD_DIR=" + build, "BUILD_ROOT=" + build}, root_);
      EXPECT_EQ(2, run.status_) << script << " JOBS='" << jobs << "'";
      EXPECT_EQ(script + std::string(": JOBS must be a positive number, not '") +
                    jobs + "'\n",
                run.err_);
      EXPECT_EQ("", run.out_) << script;
      EXPECT_FALSE(fs::exists(build)) << script;
    }
  }
}

TEST_F(ScriptErrorsTest, BuildDirectoryThatCannotBeMade) {
  test_files::write(root_ + "file", "");
  const run_program::Result run = script_run::run(
      "run_conformance.sh", {}, {"BUILD_DIR=" + root_ + "file/build"}, root_);
  EXPECT_EQ(2, run.status_);
  EXPECT_TRUE(contains(run.err_, "run_conformance.sh: cannot make the directory " +
                                     root_ + "file/build\n"))
      << run.err_;
}

// replace_file FILE COMMAND... of common.sh, in a shell that sourced it.
run_program::Result replaceFile(const std::string& file, const std::string& command) {
  run_program::Options options;
  options.argv_ = {"bash", "-c", "source \"$0\"; replace_file \"$1\" sh -c \"$2\"",
                   SOURCE_DIR "/scripts/common.sh", file, command};
  return run_program::run(options);
}

// The new text comes by a rename (a second link to the old file keeps the
// old text), with the file's mode; a failing command leaves the file as it
// was. Neither leaves a temporary file.
TEST_F(ScriptErrorsTest, ReplaceFileRenamesAWholeFile) {
  const std::string page = root_ + "page.md";
  test_files::write(page, "old");
  fs::create_hard_link(page, root_ + "link");
  ASSERT_EQ(0, chmod(page.c_str(), 0640));

  run_program::Result run = replaceFile(page, "printf new");
  EXPECT_EQ(0, run.status_) << run.err_;
  EXPECT_EQ("new", test_files::read(page));
  EXPECT_EQ("old", test_files::read(root_ + "link"));
  EXPECT_EQ(fs::perms(0640), fs::status(page).permissions() & fs::perms::mask);

  run = replaceFile(page, "printf half; exit 3");
  EXPECT_EQ(2, run.status_);  // unchecked, the shell's error status
  EXPECT_EQ("new", test_files::read(page));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"link", "page.md"}), names);
}

} // namespace
