// What a run will do, settled before any worker starts: the profiles and
// steps, the documents of this shard, and the outputs, each checked so that
// a bad command line runs and writes nothing.
#ifndef CONFORMANCE_RUN_PLAN_H_INCLUDED
#define CONFORMANCE_RUN_PLAN_H_INCLUDED

#include "cli/command_line/options.h"
#include "inputs/document_list.h"
#include "reports/known_kinds.h"
#include "model/results.h"
#include "model/shard.h"
#include "workers/worker.h"

#include <cstdint>
#include <string>
#include <vector>

namespace conformance {

// What a run's report needs besides the results: the records to print, the
// --known kinds, the --baseline results and the files found twice. A merge
// makes one of these too, without a plan of its own.
struct ReportPlan {
  RecordChoice records_ = RecordChoice::All;  // never Default
  bool knownGiven_ = false;            // --known
  std::vector<KnownKind> known_;       // its kinds, read
  bool knownByPart_ = false;           // --known-by-part: kinds known by part too
  RunResults baseline_;                // the --baseline file, read
  std::vector<Duplicate> duplicates_;  // files found twice: checked once
};

struct RunPlan {
  RunPlan() = default;
  RunPlan(const RunPlan&) = delete;  // setup_ points at documents_
  RunPlan& operator=(const RunPlan&) = delete;

  WorkerSetup setup_;
  DocumentList documents_;             // this shard's documents
  Shard shard_;
  std::uint64_t unsplitDocuments_ = 0;
  // Every outcome is kept for the report files and the baseline comparison;
  // otherwise only deviating documents are, for their records.
  bool keepAll_ = false;
  unsigned jobs_ = 1;
  ReportPlan report_;
};

// Fills the plan from the options. False with a message for an unknown
// profile, setting or locale, a --setting no profile takes, an unreadable or
// empty PATH, an unwritable output, a bad baseline or shard, an unreadable
// or malformed --known file.
bool planRun(const RunOptions& options, RunPlan& plan, std::string& error);

// The part of planRun a merge shares: the records shown and the --known file,
// read and checked. False with a message for an unreadable or malformed file.
bool planKnown(const RunOptions& options, ReportPlan& report, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_RUN_PLAN_H_INCLUDED
