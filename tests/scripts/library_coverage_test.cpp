// scripts/library_coverage.sh through its command line: the report's form,
// and --floor, where a share equal to the floor passes and one below it is
// the finding (status 1). One build of the programs, in a directory of the
// test's own, serves every run; the command profiled is api_runner listing
// its cases, which runs a few of the library's functions in a second.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "script_run.h"

namespace {

using ::testing::MatchesRegex;

class LibraryCoverageTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (std::system("command -v valgrind > /dev/null 2>&1") != 0) return;
    first_ = new run_program::Result(coverage({}));
  }
  static void TearDownTestSuite() {
    delete first_;
    first_ = nullptr;
  }
  void SetUp() override {
    if (first_ == nullptr) GTEST_SKIP() << "valgrind is not installed";
    ASSERT_EQ(0, first_->status_) << first_->err_;
  }

  static run_program::Result coverage(std::vector<std::string> args) {
    const std::string api_runner = std::string(BUILD_ROOT) + "/api_runner/api_runner";
    args.insert(args.end(), {"--", api_runner, "--list-tests"});
    return script_run::run("library_coverage.sh", args,
                           {std::string("BUILD_DIR=") + BUILD_ROOT}, SOURCE_DIR);
  }

  // "P" of the report's "... exported functions executed (P%)" line.
  static std::string share() {
    const std::regex line(R"(exported functions executed \(([0-9]+\.[0-9])%\))");
    std::smatch found;
    std::regex_search(first_->out_, found, line);
    return found[1];
  }

  static run_program::Result* first_;
};

run_program::Result* LibraryCoverageTest::first_ = nullptr;

TEST_F(LibraryCoverageTest, ReportsTheSharesThenTheFunctionsByClass) {
  const std::string& out = first_->out_;
  const std::string lines[] = {
      R"(/.*libjsoncpp\.so(\.[0-9]+)+)",
      R"([0-9]+ of [0-9]+ exported functions executed \([0-9]+\.[0-9]%\))",
      R"([0-9]+ of [0-9]+ reachable through public calls \([0-9]+\.[0-9]%\))",
      "", "Per class \\(executed of exported\\):",
  };
  std::size_t start = 0;
  for (const std::string& pattern : lines) {
    const std::size_t end = out.find('\n', start);
    ASSERT_NE(std::string::npos, end) << out;
    EXPECT_THAT(out.substr(start, end - start), MatchesRegex(pattern));
    start = end + 1;
  }
  EXPECT_THAT(out, ::testing::HasSubstr("\nNever executed ("));
  EXPECT_THAT(out, ::testing::HasSubstr("\nNever executed, not reachable through the public API ("));
}

TEST_F(LibraryCoverageTest, AShareEqualToTheFloorPassesAndOneBelowIsTheFinding) {
  const std::string equal = share();
  ASSERT_FALSE(equal.empty()) << first_->out_;
  const run_program::Result atFloor = coverage({"--floor", equal});
  EXPECT_EQ(0, atFloor.status_) << atFloor.err_;
  char above[32];
  std::snprintf(above, sizeof above, "%.1f", std::atof(equal.c_str()) + 0.1);
  const run_program::Result below = coverage({"--floor", above});
  EXPECT_EQ(1, below.status_) << below.err_;
  EXPECT_THAT(below.err_, ::testing::HasSubstr("Below the floor of " +
                                               std::string(above) + "%: " + equal + "%"));
}

} // namespace
