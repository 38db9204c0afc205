// A file that changes while it is read is refused, not taken as it ended
// up: the file is changed between two blocks of the read itself.
#include "support/bounded_read.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>  // mkdtemp
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace conformance {
namespace {

namespace fs = std::filesystem;

// Grows the file at path by count bytes.
std::function<void(const std::string&)> growBy(std::size_t count) {
  return [count](const std::string& path) {
    std::ofstream(path, std::ios::binary | std::ios::app)
        << std::string(count, 'y');
  };
}

class BoundedReadTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "bounded_read_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    path_ = (directory_ / "y_file.json").string();
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path directory_;
  std::string path_;
};

TEST_F(BoundedReadTest, AFileChangedBetweenTwoBlocksIsRefused) {
  const std::uint64_t mib = std::uint64_t(1) << 20;
  const struct {
    const char* name;
    std::size_t size;             // before the read
    std::uint64_t maxBytes;
    std::function<void(const std::string&)> change;  // after the first block
    const char* error;            // "" when the read must succeed
  } cases[] = {
      {"unchanged", 100000, mib, growBy(0), ""},
      {"grown", 100000, mib, growBy(10),
       "changed size while read (100000 bytes, then 100010 read)"},
      {"cut", 100000, mib,
       [](const std::string& path) {
         ASSERT_EQ(0, truncate(path.c_str(), 70000));
       },
       "changed size while read (100000 bytes, then 70000 read)"},
      {"grown past the limit", 100, 200, growBy(1000),
       "larger than the read limit of 200 bytes"},
  };
  for (const auto& testCase : cases) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        << std::string(testCase.size, 'x');
    int blocks = 0;
    std::string bytes, error;
    const bool read = readRegularFile(
        path_, testCase.maxBytes, bytes, error,
        [&] { if (blocks++ == 0) testCase.change(path_); });
    EXPECT_LE(1, blocks) << testCase.name;
    EXPECT_EQ(testCase.error[0] == '\0', read) << testCase.name;
    EXPECT_EQ(testCase.error, read ? "" : error) << testCase.name;
    if (read) {
      EXPECT_EQ(std::string(testCase.size, 'x'), bytes) << testCase.name;
    }
  }
}

} // namespace
} // namespace conformance
