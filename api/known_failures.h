// The known failures file of api_runner's --known: one case name a line,
// each with a note after '#'; blank lines and lines starting with '#' are
// comments.
#ifndef API_KNOWN_FAILURES_H_INCLUDED
#define API_KNOWN_FAILURES_H_INCLUDED

#include <set>
#include <string>
#include <vector>

namespace api {

// Reads the names of PATH, each one of caseNames. False with a message
// (the file and line it concerns) when the file cannot be read, a line is
// malformed or names no case.
bool readKnownFailures(const std::string& path,
                       const std::vector<std::string>& caseNames,
                       std::set<std::string>& names, std::string& error);

} // namespace api

#endif // API_KNOWN_FAILURES_H_INCLUDED
