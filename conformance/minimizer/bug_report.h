// A bug report per deviation kind, made from its reproducer as the workers
// judged it: a C++ program that reads the document with each profile's
// reader, the output it prints (what the workers observed), and report.md.
// The runner writes them and never needs a compiler.
#ifndef CONFORMANCE_BUG_REPORT_H_INCLUDED
#define CONFORMANCE_BUG_REPORT_H_INCLUDED

#include "checks/profiles.h"
#include "model/results.h"

#include <string>
#include <vector>

namespace conformance {

struct BugReport {
  std::string program_;   // bug.cpp
  std::string output_;    // output.txt: what bug.cpp prints here
  std::string report_;    // report.md
};

// The report of a reproducer (bytes, judged under profiles as they were
// made, --settings included; judgedProfile the one its checks ran on).
BugReport makeBugReport(const DocumentResult& judged, const std::string& bytes,
                        const std::vector<Profile>& profiles,
                        const std::string& judgedProfile);

// Writes document.json and the report into kindsDirectory/name through a
// temporary folder renamed into place, replacing the folder of an earlier
// run. False with a message, and nothing left behind, when it cannot.
bool saveBugReport(const std::string& kindsDirectory, const std::string& name,
                   const std::string& bytes, const BugReport& report,
                   std::string& error);

} // namespace conformance

#endif // CONFORMANCE_BUG_REPORT_H_INCLUDED
