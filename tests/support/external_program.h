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

// Loads file://page in headless Chromium (a fresh profile, no network
// services) and writes the DOM it built to dom, its messages to log.
// Returns Chromium's exit status.
int dumpDom(const std::string& chromium, const std::string& page,
            const std::string& dom, const std::string& log);

// The value of an XPath expression on a file as xmllint prints it, without
// its last line feed; the file is read as HTML when html is set. status is
// xmllint's exit status.
std::string xpath(const std::string& xmllint, const std::string& file,
                  const std::string& expression, bool html, int& status);

} // namespace external_program

#endif // CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED
