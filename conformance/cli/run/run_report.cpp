#include "cli/run/run_report.h"

#include "cli/command_line/console.h"
#include "cli/run/report_files.h"
#include "reports/text_report.h"
#include "support/escape.h"

#include <cstdio>

namespace conformance {

namespace {

// A document not read leaves the run's verdict open, whatever else the run
// found.
ExitStatus withUnread(const SummaryCounts& counts, ExitStatus status) {
  return counts.notRead_ > 0 ? ExitStatus::Error : status;
}

ExitStatus printReport(const RunOptions& options, const RunPlan& plan,
                       const RunOutcome& outcome) {
  for (const DocumentResult& result : outcome.results_.documents_)
    if (result.deviates_ || !result.notRead_.empty()) print(formatRecord(result));
  for (const Duplicate& duplicate : plan.duplicates_)
    print(formatDuplicateNote(duplicate));
  if (outcome.saved_ > 0)
    print(std::to_string(outcome.saved_) + " deviating document(s) saved in " +
          escapeBytes(options.findingsDirectory_) + "\n");
  print(formatSummary(outcome.counts_));
  std::fflush(textReport());
  const SummaryCounts& counts = outcome.counts_;
  return counts.conforming_ == counts.documents_ ? ExitStatus::AllConform
                                                 : ExitStatus::Deviations;
}

} // namespace

ExitStatus reportRun(const RunOptions& options, const RunPlan& plan,
                     const RunOutcome& outcome) {
  // --baseline: only what changed is printed; the files are written as usual.
  const ExitStatus status = withUnread(
      outcome.counts_,
      options.baselinePath_.empty()
          ? printReport(options, plan, outcome)
          : printBaselineComparison(plan.baseline_, outcome.results_));
  std::string error;
  if (!writeReportFiles(options, outcome.results_, error)) return fail(error);
  return status;
}

} // namespace conformance
