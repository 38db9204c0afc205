// Report files replaced whole, or not at all.
#include "support/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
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

// Runs checkWritable and writeFileAtomically on real files in a directory made fresh for each
// test, and judges them by what the directory holds afterwards as well as by what they return.
// SetUp makes the directory, the tests build their paths under directory_, and TearDown removes it
// with whatever is left. names() would show a temporary file left behind, and content() reads a
// file back byte for byte.
class AtomicFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") +
                          "/atomic_file_test.XXXXXX";
    // mkdtemp puts the real name over the X's in place, so pattern must be writable and is the
    // directory's path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  std::vector<std::string> names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_))
      names.push_back(entry.path().filename().string());
    return names;
  }
  std::string content(const std::string& name) const {
    std::ifstream in(directory_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path directory_;
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNothingElse) {
  const std::string path = (directory_ / "out.json").string();
  std::string error;
  ASSERT_TRUE(checkWritable(path, error)) << error;
  // The check alone must neither create the target nor leave a trial file.
  EXPECT_TRUE(names().empty());
  ASSERT_TRUE(writeFileAtomically(path, "first", error)) << error;
  const std::string second(100000, 'x');
  ASSERT_TRUE(writeFileAtomically(path, second, error)) << error;
  EXPECT_EQ(content("out.json"), second);
  EXPECT_EQ(names(), std::vector<std::string>{"out.json"});
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask can only be read by setting another, so it is put back at once. With a mask of 022
  // the new file must have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(AtomicFileTest, FailsWithoutLeavingAnything) {
  std::string error;
  const std::string missing = (directory_ / "missing" / "out.json").string();
  EXPECT_FALSE(checkWritable(missing, error));
  EXPECT_FALSE(writeFileAtomically(missing, "x", error));
  EXPECT_NE(error.find("cannot write " + missing), std::string::npos) << error;
  // A directory already stands under the target's name: the write must fail and leave it as the
  // only entry.
  fs::create_directory(directory_ / "taken");
  EXPECT_FALSE(writeFileAtomically((directory_ / "taken").string(), "x", error));
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
}

} // namespace
} // namespace conformance
