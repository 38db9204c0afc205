// Files for the reports' tests: reading, writing, a fresh directory, and
// comparison with a reviewed golden file.
#ifndef CONFORMANCE_TESTS_TEST_FILES_H_INCLUDED
#define CONFORMANCE_TESTS_TEST_FILES_H_INCLUDED

#include <string>

namespace test_files {

std::string read(const std::string& path);
void write(const std::string& path, const std::string& content);

// A new empty directory under the test's temporary directory.
std::string freshDirectory(const std::string& prefix);

// Fails the test when `actual` differs from golden/NAME in the test data;
// the actual text is then written beside the temporary files for a diff.
void expectGolden(const std::string& name, const std::string& actual);

} // namespace test_files

#endif // CONFORMANCE_TESTS_TEST_FILES_H_INCLUDED
