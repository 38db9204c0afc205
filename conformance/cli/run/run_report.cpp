#include "cli/run/run_report.h"

#include "cli/command_line/console.h"
#include "cli/run/report_files.h"
#include "reports/text_report.h"
#include "support/escape.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace conformance {

namespace {

void printRecords(const Console& console, RecordChoice records,
                  const RunResults& results) {
  std::set<std::string> printed;
  for (const DocumentResult& result : results.documents_) {
    // A document not read always has its record: the run could not judge it.
    if (!result.notRead_.empty()) {
      console.print(formatRecord(result));
      continue;
    }
    if (!result.deviates_ || records == RecordChoice::None) continue;
    if (records == RecordChoice::Kinds && !printed.insert(result.kind_).second)
      continue;
    console.print(formatRecord(result));
  }
}

// The note of a kind --known-by-part made known, which the file does not list.
const char kKnownByPartNote[] = "known by part";

// Marks the run's kinds known or new, with their notes, in the results every
// report reads; returns the known kinds the run did not see (whole).
std::vector<std::string> checkKnown(const ReportPlan& plan, RunResults& results,
                                    RunSummary& counts) {
  std::map<std::string, const KnownKind*> listed;
  for (const KnownKind& known : plan.known_) listed.emplace(known.kind_, &known);
  const KnownKindSet byPart(plan.knownByPart_ ? plan.known_ : std::vector<KnownKind>());
  results.knownGiven_ = true;
  counts.knownGiven_ = true;
  counts.kinds_ = results.kinds_.size();
  std::set<std::string> seen;
  for (KindEntry& entry : results.kinds_) {
    const auto found = listed.find(entry.kind_);
    entry.known_ = found != listed.end();
    if (entry.known_) entry.knownNote_ = found->second->note_;
    else if (plan.knownByPart_ && byPart.knowsByPart(entry.kind_)) {
      entry.known_ = true;
      entry.knownNote_ = kKnownByPartNote;
    } else counts.newKinds_.push_back(entry.kind_);
    seen.insert(entry.kind_);
  }
  std::vector<std::string> notSeen;
  for (const KnownKind& known : plan.known_)
    if (seen.count(known.kind_) == 0) notSeen.push_back(known.kind_);
  return notSeen;
}

void printReport(const RunOptions& options, const ReportPlan& plan,
                 const RunOutcome& outcome, const Console& console,
                 const RunSummary& summary,
                 const std::vector<std::string>& notSeen) {
  printRecords(console, plan.records_, outcome.results_);
  for (const Duplicate& duplicate : plan.duplicates_)
    console.print(formatDuplicateNote(duplicate));
  if (outcome.saved_ > 0)
    console.print(std::to_string(outcome.saved_) + " deviating document(s) saved in " +
                  escapeBytes(options.findingsDirectory_) + "\n");
  console.print(formatKindsTable(outcome.results_.kinds_, plan.knownGiven_));
  console.print(formatNotSeen(notSeen));
  console.print(formatSummary(summary));
  console.flush();
}

} // namespace

ExitStatus reportRun(const RunOptions& options, const ReportPlan& plan,
                     RunOutcome& outcome, const Console& console) {
  // --baseline: only what changed is printed; the files are written as usual.
  RunSummary summary = outcome.counts_;
  std::vector<std::string> notSeen;
  if (plan.knownGiven_) notSeen = checkKnown(plan, outcome.results_, summary);
  ExitStatus status = ExitStatus::AllConform;
  if (options.baselinePath_.empty()) {
    printReport(options, plan, outcome, console, summary, notSeen);
    status = exitStatusOf(summary);
  } else {
    // Only the records of documents not read, which the note below points at.
    printRecords(console, RecordChoice::None, outcome.results_);
    status = printBaselineComparison(console, plan.baseline_, outcome.results_);
  }
  // A document not read leaves the run's verdict open, whatever else the run
  // found; standard error says why the status is an error's.
  if (summary.notRead_ > 0)
    status = fail(std::to_string(summary.notRead_) +
                  " document(s) could not be read in full (see their records)");
  // So is a finding that was not saved: DIR does not hold what the run found.
  if (outcome.notSaved_ > 0)
    status = fail(std::to_string(outcome.notSaved_) +
                  " finding(s) could not be saved (first: " +
                  escapeBytes(outcome.firstNotSaved_) + ")");
  std::string error;
  if (!writeReportFiles(options, outcome.results_, error)) return fail(error);
  return status;
}

} // namespace conformance
