/*
 * Handles the files around a run or a merge in two phases. prepareReportFiles() comes before the
 * work, so that a bad baseline or target is found early, and writeReportFiles() comes after it
 * with the finished results. Both stop at the first failure and leave its reason in error.
 */
#include "cli/report_files.h"

#include "support/atomic_file.h"
#include "reports/baseline.h"
#include "reports/html_report.h"
#include "reports/json_report.h"
#include "reports/junit_report.h"
#include "reports/results_reader.h"
#include "reports/text_report.h"

#include <cstdio>

namespace conformance {

bool prepareReportFiles(const RunOptions& options, RunResults& baseline,
                        std::string& error) {
  if (!options.baselinePath_.empty() &&
      !readResultsFile(options.baselinePath_, baseline, error)) {
    error = "--baseline " + error;
    return false;
  }
  // An empty path means the report was not asked for and is skipped.
  for (const std::string* path : {&options.junitPath_, &options.htmlPath_}) {
    if (!path->empty() && !checkWritable(*path, error)) return false;
  }
  return true;
}

bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error) {
  // Each file is written on its own: when a later one fails, those already written stay.
  if (!options.jsonPath_.empty() &&
      !writeFileAtomically(options.jsonPath_, formatJsonReport(results), error))
    return false;
  if (!options.junitPath_.empty() &&
      !writeFileAtomically(options.junitPath_,
                           formatJUnitReport(results, formatRecord), error))
    return false;
  // True when no HTML report is wanted, otherwise the outcome of the write.
  return options.htmlPath_.empty() ||
         writeFileAtomically(options.htmlPath_, formatHtmlReport(results),
                             error);
}

ExitStatus printBaselineComparison(const RunResults& baseline,
                                   const RunResults& results) {
  const BaselineComparison comparison = compareWithBaseline(baseline, results);
  std::fwrite(comparison.report_.data(), 1, comparison.report_.size(), stdout);
  // Flushed here because the callers write the report files next.
  std::fflush(stdout);
  return comparison.changed_ ? ExitStatus::Deviations : ExitStatus::AllConform;
}

} // namespace conformance
