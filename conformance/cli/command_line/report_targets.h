// The report files of the command line, each declared once: its option,
// where its path lands in RunOptions and what it holds. The checks before a
// run, the distinctness of the files and the writing after it read this.
#ifndef CONFORMANCE_REPORT_TARGETS_H_INCLUDED
#define CONFORMANCE_REPORT_TARGETS_H_INCLUDED

#include "cli/command_line/options.h"
#include "model/results.h"
#include "model/summary.h"

#include <cstdio>
#include <string>
#include <vector>

namespace conformance {

// What a report file is made from; one place to widen for every format.
struct ReportInput {
  const RunResults& results_;
  const RunSummary& summary_;
};

struct ReportTarget {
  const char* option_;                   // "--json"
  std::string RunOptions::*path_;        // empty: not asked for
  // Refused before the findings directory is made, so that a run that
  // cannot write its results creates nothing.
  bool checkedFirst_;
  // Reports every document, so the run keeps every outcome for it.
  bool needsEveryOutcome_;
  std::string (*format_)(const ReportInput& input);
};

// In the order the files are checked and written.
const std::vector<ReportTarget>& reportTargets();

// The path options gives the target; empty when it is not asked for.
const std::string& targetPath(const RunOptions& options,
                              const ReportTarget& target);

// Where the text report goes: standard output, unless a report file is "-";
// standard output then holds that report alone.
std::FILE* textReportStream(const RunOptions& options);

} // namespace conformance

#endif // CONFORMANCE_REPORT_TARGETS_H_INCLUDED
