// Outside programs the reports' tests run: xmllint and Chromium.
#ifndef CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED
#define CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED

#include <string>

namespace external_program {

// Loads file://page in headless Chromium (a fresh profile, no network
// services) and writes the DOM it built to dom, its messages to log.
// Returns Chromium's exit status, -1 when it did not exit in time.
int dumpDom(const std::string& chromium, const std::string& page,
            const std::string& dom, const std::string& log);

// The value of an XPath expression on a file as xmllint prints it, without
// its last line feed; the file is read as HTML when html is set (and
// xmllint's complaints about it dropped). status is xmllint's exit status.
std::string xpath(const std::string& xmllint, const std::string& file,
                  const std::string& expression, bool html, int& status);

} // namespace external_program

#endif // CONFORMANCE_TESTS_EXTERNAL_PROGRAM_H_INCLUDED
