#include "cli/run/merge_run.h"

#include "cli/command_line/console.h"
#include "cli/run/report_files.h"
#include "cli/run/run_execution.h"
#include "cli/run/run_plan.h"
#include "cli/run/run_report.h"
#include "model/kind_tally.h"
#include "reports/merge.h"
#include "reports/results_reader.h"

#include <algorithm>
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

} // namespace

ExitStatus runMerge(const RunOptions& options, const Console& console) {
  std::string error;
  std::vector<ShardResults> shards;
  if (!readShards(options, shards, error)) return fail(error);
  std::vector<NamedPath> inputs;
  for (const std::string& path : options.paths_) inputs.push_back({"--merge", path});
  if (!checkReportTargets(options, inputs, error)) return fail(error);
  // The merged results are reported as a run reports its own: --known and
  // --records apply to them.
  ReportPlan plan;
  if (!planKnown(options, plan, error) ||
      !readBaseline(options, plan.baseline_, error) ||
      !checkReportFiles(options, error))
    return fail(error);
  RunOutcome outcome;
  if (!mergeShards(shards, outcome.results_, error)) return fail(error);
  outcome.results_.kinds_ = kindsOf(outcome.results_);
  outcome.results_.peerKinds_ = tallyPeerKinds(outcome.results_.documents_);
  if (!options.compareWith_.empty()) {
    const std::vector<std::string>& peers = outcome.results_.peers_;
    if (std::find(peers.begin(), peers.end(), options.compareWith_) == peers.end())
      return fail("--compare-with " + options.compareWith_ +
                  ": not one of the merged runs' peers");
    outcome.results_.compareWith_ = options.compareWith_;
  }
  outcome.counts_.judged_ = outcome.results_.judged_;
  for (const DocumentResult& result : outcome.results_.documents_)
    outcome.counts_.add(result);
  plan.duplicates_ = outcome.results_.duplicates_;
  return reportRun(options, plan, outcome, console);
}

} // namespace conformance
