/*
 * Handles the files around a report by walking the reportTargets() table, where an empty path
 * means that no such file was asked for. The checks come before any document is judged or any
 * shard merged, and writeReportFiles comes last, from reportRun. A failed check, read or write
 * returns false with its message in error.
 */
#include "cli/run/report_files.h"

#include "cli/command_line/report_targets.h"
#include "minimizer/minimize.h"
#include "reports/baseline.h"
#include "reports/results_reader.h"
#include "support/file_identity.h"
#include "support/output_file.h"

namespace conformance {

bool checkReportOutputs(const RunOptions& options, bool first,
                        std::string& error) {
  for (const ReportTarget& target : reportTargets()) {
    const std::string& path = targetPath(options, target);
    // Each call covers one of two passes: with first true, a target whose checkedFirst_ is false
    // is skipped and left to the other call.
    if (target.checkedFirst_ == first && !path.empty() &&
        !checkOutput(path, error))
      return false;
  }
  return true;
}

bool readBaseline(const RunOptions& options, RunResults& baseline, std::string& error) {
  // Without --baseline nothing is read, baseline stays as it was and the result is true.
  if (options.baselinePath_.empty() ||
      readResultsFile(options.baselinePath_, baseline, error))
    return true;
  error = "--baseline " + error;
  return false;
}

bool checkReportFiles(const RunOptions& options, std::string& error) {
  return checkReportOutputs(options, true, error) &&
         checkReportOutputs(options, false, error);
}

bool checkReportTargets(const RunOptions& options,
                        std::vector<NamedPath> inputs, std::string& error) {
  std::vector<NamedPath> outputs;
  for (const ReportTarget& target : reportTargets())
    if (!targetPath(options, target).empty())
      outputs.push_back({target.option_, targetPath(options, target)});
  if (!options.knownPath_.empty()) inputs.push_back({"--known", options.knownPath_});
  if (!options.baselinePath_.empty())
    inputs.push_back({"--baseline", options.baselinePath_});
  // Reproducers need both --minimize and a findings directory; otherwise an empty string is passed
  // in place of their directory.
  const bool reproducers = options.minimize_ && !options.findingsDirectory_.empty();
  return checkDistinctFiles(
      outputs, inputs, options.findingsDirectory_,
      reproducers ? reproducerDirectory(options.findingsDirectory_) : std::string(),
      error);
}

bool needsEveryOutcome(const RunOptions& options) {
  for (const ReportTarget& target : reportTargets())
    if (target.needsEveryOutcome_ && !targetPath(options, target).empty())
      return true;
  return false;
}

bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error) {
  // Counted from the documents held in results, so the totals cover the whole run only if every
  // outcome was kept; needsEveryOutcome makes planOutputs keep them.
  const RunSummary summary = summarize(results.documents_, results.judged_);
  const ReportInput input{results, summary};
  std::vector<OutputFile> outputs;
  for (const ReportTarget& target : reportTargets())
    if (!targetPath(options, target).empty())
      outputs.push_back({targetPath(options, target), target.format_(input)});
  return outputs.empty() || writeOutputs(outputs, error);
}

ExitStatus printBaselineComparison(const Console& console,
                                   const RunResults& baseline,
                                   const RunResults& results) {
  const BaselineComparison comparison = compareWithBaseline(baseline, results);
  console.print(comparison.report_);
  console.flush();
  // The status depends on changed_ alone; reportRun may still replace it with an error.
  return comparison.changed_ ? ExitStatus::Deviations : ExitStatus::AllConform;
}

} // namespace conformance
