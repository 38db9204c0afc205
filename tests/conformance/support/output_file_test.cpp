// Report files as the final write does them: long names, the replaced
// file's mode, a finding replacing a longer file, and the check before a
// run refusing what rename would refuse.
#include "support/output_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace conformance {
namespace {

namespace fs = std::filesystem;

// Drives checkOutput, writeOutputs and replaceFile on real files in a directory made for each test
// and removed after it. Most tests put an old file or an obstacle in place, make the call, then
// look at the content, the mode or the number of entries left. The last test needs root, since it
// has to act as two users.
class OutputFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/output_file_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::string content(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts the direct entries of the directory, so a temporary file left behind raises the number.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory_),
                                                  fs::directory_iterator()));
  }

  fs::path directory_;
};

TEST_F(OutputFileTest, ANameNearTheLimitIsWritten) {
  // 250 + 5 = 255 bytes, the usual limit on one name under Linux: a temporary name made by adding
  // to this one would be too long.
  const std::string path = (directory_ / (std::string(250, 'r') + ".json")).string();
  std::string error;
  ASSERT_TRUE(checkOutput(path, error)) << error;
  ASSERT_TRUE(writeOutputs({{path, "x"}}, error)) << error;
  EXPECT_EQ(content(path), "x");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, AReplacedFileKeepsItsMode) {
  const fs::path path = directory_ / "r.json";
  std::ofstream(path) << "old";
  // Under the common mask of 022 a new file would get 0644, so finding 0640 afterwards shows that
  // the old mode was carried over.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(writeOutputs({{path.string(), "new"}}, error)) << error;
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, ReplacingALongerFileLeavesExactlyTheNewContent) {
  const fs::path path = directory_ / "n_a.json";
  // 5000 old bytes against 3 new ones: writing over the file without cutting it would leave a
  // tail.
  std::ofstream(path) << std::string(5000, 'o');
  std::string error;
  ASSERT_TRUE(replaceFile(path.string(), "[1]", error)) << error;
  EXPECT_EQ(content(path), "[1]");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(OutputFileTest, AFailedWriteLeavesNoTemporaryAndReplacesNothing) {
  const fs::path kept = directory_ / "kept.json";
  std::ofstream(kept) << "old";
  fs::create_directory(directory_ / "taken");
  std::string error;
  // The first output could be written by itself; the second cannot, as its directory is missing.
  // That kept.json still reads "old" shows that one failure holds back the whole set.
  EXPECT_FALSE(writeOutputs({{kept.string(), "new"},
                             {(directory_ / "missing" / "r.json").string(), "x"}},
                            error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_FALSE(checkOutput((directory_ / "taken").string(), error));
  EXPECT_EQ(content(kept), "old");
  // kept.json and taken; a third entry would be a temporary file.
  EXPECT_EQ(entries(), 2u);
}

// The sticky-directory rule, for an unprivileged user in a child.
TEST_F(OutputFileTest, TheCheckRefusesAFileRenameCouldNotReplace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
  // In a sticky directory only the owner of the file or of the directory, or a privileged user,
  // may rename over a file. The child will be neither owner, although mode 0666 lets it open the
  // file for writing.
  ASSERT_EQ(chmod(directory_.c_str(), 01777), 0);
  const fs::path path = directory_ / "root.json";
  std::ofstream(path) << "old";
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first: once the user is no longer root, setgid would be refused. Status 3
    // keeps a failed switch apart from a wrong answer, which is 1.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    std::string error;
    // _exit ends the child without running the test framework's exit handlers a second time.
    // Status 0 means that the check refused the path.
    _exit(checkOutput(path.string(), error) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check let a doomed rename through";
  EXPECT_EQ(content(path), "old");
}

} // namespace
} // namespace conformance
