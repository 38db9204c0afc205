/*
 * Ties each report option to the RunOptions field that holds its path and to the function that
 * renders the results as text. The small wrappers give formatters with different parameters one
 * signature, so a caller can loop over the table without knowing the formats.
 */
#include "cli/command_line/report_targets.h"

#include "model/kind_tally.h"
#include "reports/json_report.h"
#include "reports/known_kinds.h"
#include "reports/markup/html_report.h"
#include "reports/markup/junit_report.h"
#include "reports/text_report.h"

namespace conformance {

namespace {

std::string jsonReport(const ReportInput& input) {
  return formatJsonReport(input.results_);
}

std::string junitReport(const ReportInput& input) {
  return formatJUnitReport(input.results_, formatRecord);
}

std::string htmlReport(const ReportInput& input) {
  return formatHtmlReport(input.results_);
}

std::string knownKindsFile(const ReportInput& input) {
  return formatKnownKinds(kindsOf(input.results_),
                          "Deviation kinds of jsoncpp " +
                              input.results_.library_ +
                              " (conformance_runner --write-known)");
}

const std::vector<ReportTarget> kTargets = {
    {"--json", &RunOptions::jsonPath_, true, true, jsonReport},
    {"--junit", &RunOptions::junitPath_, false, true, junitReport},
    {"--html", &RunOptions::htmlPath_, false, true, htmlReport},
    {"--write-known", &RunOptions::writeKnownPath_, false, false,
     knownKindsFile},
};

} // namespace

const std::vector<ReportTarget>& reportTargets() { return kTargets; }

const std::string& targetPath(const RunOptions& options,
                              const ReportTarget& target) {
  // path_ is a pointer to member, so it is applied to the options passed in; the reference
  // returned is valid only as long as they are.
  return options.*target.path_;
}

std::FILE* textReportStream(const RunOptions& options) {
  // An empty path never equals "-", so reports that were not asked for don't move the text to
  // standard error.
  for (const ReportTarget& target : kTargets)
    if (targetPath(options, target) == "-") return stderr;
  return stdout;
}

} // namespace conformance
