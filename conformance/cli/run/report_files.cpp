#include "cli/run/report_files.h"

#include "cli/command_line/console.h"
#include "support/file_identity.h"
#include "support/output_file.h"
#include "reports/baseline.h"
#include "model/kind_tally.h"
#include "reports/known_kinds.h"
#include "reports/markup/html_report.h"
#include "reports/json_report.h"
#include "reports/markup/junit_report.h"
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
  for (const std::string* path :
       {&options.jsonPath_, &options.junitPath_, &options.htmlPath_,
        &options.writeKnownPath_}) {
    if (!path->empty() && !checkOutput(*path, error)) return false;
  }
  return true;
}

bool checkReportTargets(const RunOptions& options,
                        std::vector<NamedPath> inputs, std::string& error) {
  std::vector<NamedPath> outputs;
  if (!options.jsonPath_.empty()) outputs.push_back({"--json", options.jsonPath_});
  if (!options.junitPath_.empty()) outputs.push_back({"--junit", options.junitPath_});
  if (!options.htmlPath_.empty()) outputs.push_back({"--html", options.htmlPath_});
  if (!options.writeKnownPath_.empty())
    outputs.push_back({"--write-known", options.writeKnownPath_});
  if (!options.knownPath_.empty()) inputs.push_back({"--known", options.knownPath_});
  if (!options.baselinePath_.empty())
    inputs.push_back({"--baseline", options.baselinePath_});
  if (!checkDistinctFiles(outputs, inputs, options.findingsDirectory_, error))
    return false;
  // Standard output holds that report alone; the text goes to the other.
  for (const NamedPath& output : outputs)
    if (output.path_ == "-") sendTextReportTo(stderr);
  return true;
}

bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error) {
  std::vector<OutputFile> outputs;
  if (!options.jsonPath_.empty())
    outputs.push_back({options.jsonPath_, formatJsonReport(results)});
  if (!options.junitPath_.empty())
    outputs.push_back(
        {options.junitPath_, formatJUnitReport(results, formatRecord)});
  if (!options.htmlPath_.empty())
    outputs.push_back({options.htmlPath_, formatHtmlReport(results)});
  if (!options.writeKnownPath_.empty())
    outputs.push_back({options.writeKnownPath_,
                       formatKnownKinds(kindsOf(results),
                                        "Deviation kinds of jsoncpp " +
                                            results.library_ +
                                            " (conformance_runner --write-known)")});
  return outputs.empty() || writeOutputs(outputs, error);
}

ExitStatus printBaselineComparison(const RunResults& baseline,
                                   const RunResults& results) {
  const BaselineComparison comparison = compareWithBaseline(baseline, results);
  print(comparison.report_);
  std::fflush(textReport());
  return comparison.changed_ ? ExitStatus::Deviations : ExitStatus::AllConform;
}

} // namespace conformance
