// The counts every report of a run shows, and the exit status they give:
// counted once, document by document, so that a long run need not keep
// every result, and read by the text, JSON, JUnit and HTML reports alike.
#ifndef CONFORMANCE_SUMMARY_H_INCLUDED
#define CONFORMANCE_SUMMARY_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conformance {

// The runner's exit statuses, for a run, a merge and the command line alike.
enum class ExitStatus {
  AllConform = 0,  // no document deviates; under --baseline, nothing changed
  Deviations = 1,  // a document deviates; under --baseline, something changed
  Error = 2,       // a bad command line or input, or the run could not go on
};

struct RunSummary {
  std::size_t documents_ = 0;
  std::size_t conforming_ = 0;   // read, and no finding
  std::size_t deviations_ = 0;   // a finding besides a changed r_ text
  std::size_t textChanges_ = 0;  // r_ documents whose text changed
  std::size_t notRead_ = 0;      // documents the runner could not read
  std::string judged_ = kJudgedProfile;  // the profile acceptance is judged on
  // Under --known: the run's kinds, and those not in the file.
  bool knownGiven_ = false;
  std::size_t kinds_ = 0;
  std::vector<std::string> newKinds_;

  // Counts one judged document.
  void add(const DocumentResult& judged);
};

// The summary of judged documents (a run that kept them all, a merge).
RunSummary summarize(const std::vector<DocumentResult>& documents,
                      const std::string& judged = kJudgedProfile);

// What the summary counts besides the conforming documents, in the words
// every report uses: "8 deviation(s)", "4 text change(s)", "1 not read",
// under --known "all of 9 known kinds" or "2 new of 11 kinds: K; K", and
// last "judged under strict" when the judged profile is not rfc8259.
// A document can be counted both as a deviation and a text change.
std::vector<std::string> summaryParts(const RunSummary& summary);

// "All 212 documents conform", or "204/212 documents conform (PARTS)" with
// the parts joined by ", " ("All 212 documents conform (judged under
// strict)" when the judged profile is not rfc8259): the text report's last line, without its line
// feed, and the run's summary in every other report.
std::string summaryLine(const RunSummary& summary);

// Under --known, kinds not in the file are what fails the run; otherwise any
// document that does not conform. A document not read is an error of the
// run (the caller says why): Error.
ExitStatus exitStatusOf(const RunSummary& summary);

} // namespace conformance

#endif // CONFORMANCE_SUMMARY_H_INCLUDED
