// Reading a document in full or not at all: a file that changes size after
// the run listed it, and files whose size says nothing (/proc's), read to
// their end.
#include "inputs/corpus.h"
#include "inputs/document_list.h"
#include "support/bounded_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using conformance::DocumentList;
using conformance::DocumentRef;

TEST(DocumentReadingTest, AFileThatChangedSizeSinceItWasListedIsNotRead) {
  const fs::path directory = fs::path(::testing::TempDir()) / "document_reading";
  fs::remove_all(directory);
  fs::create_directories(directory);
  const fs::path file = directory / "y_grows.json";
  std::ofstream(file, std::ios::binary) << "[1]";
  std::vector<DocumentRef> files;
  std::vector<conformance::Duplicate> duplicates;
  std::string error;
  ASSERT_TRUE(conformance::collectDocuments({directory.string()}, false, files, duplicates,
                                            error))
      << error;
  const DocumentList documents(files);
  std::string bytes;
  ASSERT_TRUE(documents.read(0, bytes, error)) << error;
  EXPECT_EQ("[1]", bytes);

  std::ofstream(file, std::ios::binary | std::ios::app) << ",2]";
  EXPECT_FALSE(documents.read(0, bytes, error));
  EXPECT_EQ("changed size since the run listed it (3 bytes, then 6)", error);
  fs::remove_all(directory);
}

// Their size is 0 and they come in short reads (a page at most, for
// /proc/self/maps): only the end of file ends them.
TEST(DocumentReadingTest, FilesWithoutASizeAreReadToTheirEnd) {
  for (const char* path : {"/proc/self/maps", "/proc/self/status"}) {
    std::string bytes;
    std::string error;
    ASSERT_TRUE(conformance::readRegularFile(path, 1 << 20, bytes, error)) << path << error;
    std::ifstream in(path, std::ios::binary);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    EXPECT_GT(count, 1u) << path;
    EXPECT_EQ('\n', bytes.back()) << path;
    // The mappings may change between the two reads, by a few lines.
    const std::size_t read =
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    EXPECT_GE(read * 10, count * 9) << read << " of " << count << " lines";
    EXPECT_LE(read * 9, count * 10) << read << " of " << count << " lines"
        << path;
  }
}

} // namespace
