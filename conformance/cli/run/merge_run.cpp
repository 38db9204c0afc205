#include "cli/run/merge_run.h"

#include "cli/command_line/console.h"
#include "cli/run/report_files.h"
#include "model/kind_tally.h"
#include "reports/merge.h"
#include "reports/results_reader.h"
#include "reports/text_report.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace conformance {

namespace {

bool readShards(const RunOptions& options, std::vector<ShardResults>& shards,
                std::string& error) {
  for (const std::string& path : options.paths_) {
    ShardResults shard;
    shard.name_ = path;
    if (!readResultsFile(path, shard.results_, error)) {
      error = "--merge " + error;
      return false;
    }
    shards.push_back(std::move(shard));
  }
  return true;
}

ExitStatus printMerged(const RunResults& merged) {
  ExitStatus status = ExitStatus::AllConform;
  SummaryCounts counts;
  for (const DocumentResult& result : merged.documents_) {
    counts.add(result);
    const bool unread = !result.notRead_.empty();
    if (!unread && !result.deviates_) continue;
    // A document not read leaves the verdict open.
    if (unread) status = ExitStatus::Error;
    else if (status == ExitStatus::AllConform) status = ExitStatus::Deviations;
    print(formatRecord(result));
  }
  for (const Duplicate& duplicate : merged.duplicates_)
    print(formatDuplicateNote(duplicate));
  print(formatKindsTable(kindsOf(merged), false));
  print(formatSummary(counts));
  std::fflush(textReport());
  return status;
}

} // namespace

ExitStatus runMerge(const RunOptions& options) {
  std::string error;
  std::vector<ShardResults> shards;
  if (!readShards(options, shards, error)) return fail(error);
  std::vector<NamedPath> inputs;
  for (const std::string& path : options.paths_) inputs.push_back({"--merge", path});
  if (!checkReportTargets(options, inputs, error)) return fail(error);
  RunResults baseline;
  if (!prepareReportFiles(options, baseline, error)) return fail(error);
  RunResults merged;
  if (!mergeShards(shards, merged, error)) return fail(error);

  const ExitStatus status = options.baselinePath_.empty()
                                ? printMerged(merged)
                                : printBaselineComparison(baseline, merged);
  if (!writeReportFiles(options, merged, error)) return fail(error);
  return status;
}

} // namespace conformance
