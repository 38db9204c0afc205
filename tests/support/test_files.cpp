/*
 * Moves whole files in and out of strings and compares output with golden files, recording
 * failures without ending the test.
 */
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace test_files {

std::string read(const std::string& path) {
  // Binary mode keeps line endings exact; a file that cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

void write(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string freshDirectory(const std::string& prefix) {
  std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
  // mkdtemp replaces the six X's in place, so it needs a writable, null-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a directory like " << pattern;
    return ::testing::TempDir();
  }
  return std::string(buffer.data()) + "/";
}

void expectGolden(const std::string& name, const std::string& actual) {
  const std::string golden = std::string(REPORTS_TEST_DATA) + "/golden/" + name;
  if (actual == read(golden))
    return;
  const std::string written = ::testing::TempDir() + name;
  // Saved before the failure is reported, so the diff command in the message has both paths.
  write(written, actual);
  ADD_FAILURE() << "differs from " << golden << ":\n  diff " << golden << " "
                << written;
}

} // namespace test_files
