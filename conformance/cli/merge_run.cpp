/*
 * Reports the results of several shards as one run without parsing any document. The shard files
 * are read first, then the output targets are checked, the baseline is read and the shards are
 * merged, so a failure in any of these steps ends the merge before anything is printed. The report
 * files are written last.
 */
#include "cli/merge_run.h"

#include "cli/console.h"
#include "reports/json_report.h"
#include "reports/merge.h"
#include "cli/report_files.h"
#include "reports/results_reader.h"
#include "cli/run.h"
#include "reports/text_report.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace conformance {

int runMerge(const RunOptions& options) {
  std::string error;
  std::vector<ShardResults> shards;
  for (const std::string& path : options.paths_) {
    ShardResults shard;
    shard.name_ = path;
    if (!readResultsFile(path, shard.results_, error))
      return usageError("--merge " + error);
    shards.push_back(std::move(shard));
  }
  std::vector<NamedPath> inputs;
  // The shard files count as inputs here, as the documents do in a run.
  for (const std::string& path : options.paths_) inputs.push_back({"--merge", path});
  if (!checkReportTargets(options, inputs, error)) return usageError(error);
  RunResults baseline;
  if (!prepareReportFiles(options, baseline, error)) return usageError(error);
  RunResults merged;
  if (!mergeShards(shards, merged, error)) return usageError(error);

  int status = kAllConform;
  if (!options.baselinePath_.empty()) {
    status = printBaselineComparison(baseline, merged);
  } else {
    SummaryCounts counts;
    for (const DocumentResult& result : merged.documents_) {
      counts.add(result);
      if (!result.deviates_) continue;
      status = kDeviations;
      print(formatRecord(result));
    }
    print(formatSummary(counts));
    // Pushes the text out before the report files are written.
    std::fflush(textReport());
  }
  // A failed write replaces the status found so far, even kDeviations.
  if (!writeReportFiles(options, merged, error)) return usageError(error);
  return status;
}

} // namespace conformance
