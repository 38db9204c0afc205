// Outside programs the reports' tests run: xmllint and Chromium.
#ifndef CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED
#define CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED

#include <string>

namespace external_program {

// The text in single quotes, for sh.
std::string quote(const std::string& text);

// Runs a sh command line; its standard output goes to output. Returns the
// exit status, or -1 when the command did not run or did not exit.
int run(const std::string& command, std::string& output);

} // namespace external_program

#endif // CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED
