#include "cli/run/run_execution.h"

#include "checks/profiles.h"
#include "cli/command_line/console.h"
#include "cli/command_line/progress_line.h"
#include "model/verdict.h"
#include "peers/peer.h"
#include "support/clock.h"
#include "support/file_names.h"
#include "workers/worker_pool.h"

#include <json/version.h>

#include <cstdio>
#include <memory>

namespace conformance {

namespace {

// What the results say of the run besides its documents.
void describeRun(const RunOptions& options, const RunPlan& plan,
                 RunResults& results) {
  results.library_ = JSONCPP_VERSION_STRING;
  for (const Profile& profile : plan.setup_.profiles_)
    results.profiles_.push_back(profile.name_);
  results.settings_ = options.settings_;
  results.judged_ = plan.setup_.judged_;
  results.peers_ = plan.setup_.peers_;
  for (const std::string& name : results.peers_) {
    const std::unique_ptr<Peer> peer = makePeer(name);
    results.peerVersions_.push_back(peer ? peer->version() : std::string());
  }
  results.compareWith_ = options.compareWith_;
  results.duplicates_ = plan.report_.duplicates_;
  if (plan.shard_.count_ != 0) {
    results.shardIndex_ = plan.shard_.index_;
    results.shardCount_ = plan.shard_.count_;
    results.unsplitDocuments_ = plan.unsplitDocuments_;
    results.timeoutNs_ = static_cast<std::uint64_t>(
        nanosecondsOf(options.timeoutSeconds_));
    results.memoryLimitMiB_ = options.memoryLimitMiB_;
    results.maxDocumentMiB_ = options.maxDocumentMiB_;
  }
  if (!options.locale_.empty()) results.locale_ = options.locale_;
}

// Takes each document's result as a worker hands it back.
class ResultCollector {
public:
  ResultCollector(const RunOptions& options, const RunPlan& plan,
                  const Console& console, RunOutcome& outcome)
      : options_(options), plan_(plan), console_(console), outcome_(outcome) {
    if (console.onTerminal())
      progress_ = std::make_unique<ProgressLine>(plan.documents_.size());
    if (plan.shard_.count_ != 0) digests_.resize(plan.documents_.size());
  }
  ~ResultCollector() {
    if (progress_) progress_->clear();
  }

  // The result comes judged by its worker.
  void take(std::size_t index, DocumentResult& result) {
    result.index_ = plan_.documents_.unsplitIndex(index);
    if (!digests_.empty() && result.notRead_.empty())
      digests_[index] = result.digest_;
    if (!result.savedAs_.empty()) {
      result.savedAs_ = joinPath(options_.findingsDirectory_, result.savedAs_);
      ++outcome_.saved_;
    }
    if (!result.notSaved_.empty() && outcome_.notSaved_++ == 0)
      outcome_.firstNotSaved_ = result.notSaved_;
    outcome_.counts_.add(result);
    const bool firstOfKind = outcome_.kinds_.add(result);
    if (firstOfKind) outcome_.kinds_.entries().back().examplePosition_ = index;
    const std::size_t firstOfPeerKinds = outcome_.peerKinds_.addPeers(result);
    std::vector<KindEntry>& peerKinds = outcome_.peerKinds_.entries();
    for (std::size_t i = peerKinds.size() - firstOfPeerKinds; i < peerKinds.size(); ++i)
      peerKinds[i].examplePosition_ = index;
    noteReference(result);
    showProgress(result);
    // Without report files only the deviating documents are kept, for their
    // records: a run of millions of documents holds little more than its
    // counts.
    // Under --records kinds or none, the first of each kind is enough.
    const bool recorded =
        result.deviates_ && (plan_.report_.records_ == RecordChoice::All || firstOfKind);
    // And the first of each peer kind, for the interoperability section.
    if (plan_.keepAll_ || recorded || firstOfPeerKinds > 0 || !result.notRead_.empty())
      outcome_.results_.documents_.push_back(std::move(result));
  }

  // What the shard's workers read, for its "inputs".
  const std::vector<DocumentList::Measured>& digests() const { return digests_; }

private:
  void noteReference(const DocumentResult& result) {
    const std::string note = referenceNote(result);
    if (note.empty()) return;
    if (progress_) progress_->clear();
    console_.flush();
    conformance::note(note);
  }

  // Under --baseline only what changed is printed.
  void showProgress(const DocumentResult& result) {
    const RunSummary& counts = outcome_.counts_;
    if (progress_)
      progress_->update(counts.documents_, counts.documents_ - counts.conforming_);
    else if (options_.baselinePath_.empty() && plan_.report_.records_ == RecordChoice::All)
      console_.print(formatProgressLine(result));
  }

  const RunOptions& options_;
  const RunPlan& plan_;
  const Console& console_;
  RunOutcome& outcome_;
  std::unique_ptr<ProgressLine> progress_;
  std::vector<DocumentList::Measured> digests_;  // by position, when sharded
};

} // namespace

bool executeRun(const RunOptions& options, const RunPlan& plan,
                const Console& console, RunOutcome& outcome,
                std::string& error) {
  WorkerPool pool(plan.setup_, plan.jobs_, options.timeoutSeconds_);
  if (!pool.start(error)) return false;
  describeRun(options, plan, outcome.results_);
  outcome.counts_.judged_ = outcome.results_.judged_;
  bool ran = false;
  {
    ResultCollector collector(options, plan, console, outcome);
    ran = pool.run(
        [&collector](std::size_t index, DocumentResult& result) {
          collector.take(index, result);
        },
        error);
    // Every shard digests the whole corpus, so that shards of corpora that
    // differ in any byte do not merge; each file is read once.
    if (ran && plan.shard_.count_ != 0)
      outcome.results_.inputs_ = plan.documents_.identity(collector.digests());
  }
  if (!ran) console.flush();
  outcome.results_.kinds_ = outcome.kinds_.entries();
  outcome.results_.peerKinds_ = outcome.peerKinds_.entries();
  return ran;
}

} // namespace conformance
