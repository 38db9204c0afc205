#include "minimizer/minimize.h"

#include "checks/rfc8259_grammar.h"
#include "minimizer/bug_report.h"
#include "inputs/findings.h"
#include "model/consensus.h"
#include "model/kind.h"
#include "minimizer/reductions.h"
#include "model/verdict.h"
#include "support/clock.h"
#include "support/digest.h"
#include "support/file_names.h"
#include "support/output_file.h"
#include "workers/worker_pool.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <cerrno>
#include <cstring>
#include <new>
#include <set>
#include <unordered_set>
#include <vector>

namespace conformance {

namespace {

// What a candidate must keep: a line per outcome, as outcomeSignature.
using SignatureOf = std::function<std::string(const DocumentResult&)>;

// Candidates run side by side, this many per worker and batch: the first in
// order that keeps the outcomes wins, so timing never changes the result.
constexpr std::size_t kCandidatesPerWorker = 2;
// A batch holds candidates up to its first one's size per worker, or this
// much: small candidates are not held back by large ones, which cost more.
constexpr std::size_t kSmallBatchBytes = 64 * 1024;
// But never more than this many times the document: the runner's memory
// stays a small multiple of it, however many workers there are.
constexpr std::size_t kBatchDocuments = 4;

bool timedOut(const DocumentResult& result) {
  for (const Finding& finding : result.findings_)
    if (finding.fault_ == Fault::TimedOut) return true;
  return false;
}

// Runs the candidates as the run ran its documents, every step ended by the
// deadline; the position of the first whose outcomeSignature is signature,
// or candidates.size(). A step ended by the deadline says nothing of its
// outcome, so past it a candidate that timed out is not taken.
bool firstAlike(const MinimizeWorkers& workers, const DocumentRef& document,
                 const SignatureOf& signatureOf,
                 const std::string& signature, std::int64_t deadline,
                 std::vector<std::string> candidates, std::size_t& found,
                 DocumentResult& judged, std::string& error) {
  const std::size_t count = candidates.size();
  const DocumentList list(std::vector<DocumentRef>(count, document),
                          std::move(candidates));
  WorkerSetup setup = workers.setup_;
  setup.documents_ = &list;
  setup.findingsDirectory_.clear();
  setup.findingNames_.clear();
  setup.slimResults_ = true;
  WorkerPool pool(setup, workers.jobs_, workers.timeoutSeconds_);
  pool.stopAt(deadline);
  if (!pool.start(error)) return false;
  std::size_t clean = count, slow = count;
  DocumentResult cleanResult, slowResult;
  const bool ran = pool.run(
      [&](std::size_t index, DocumentResult& result) {
        if (signatureOf(result) != signature) return;
        std::size_t& first = timedOut(result) ? slow : clean;
        if (index >= first) return;
        first = index;
        (&first == &clean ? cleanResult : slowResult) = std::move(result);
      },
      error);
  if (slow < clean && monotonicNanoseconds() < deadline) {
    found = slow;
    judged = std::move(slowResult);
  } else {
    found = clean;
    if (clean < count) judged = std::move(cleanResult);
  }
  return ran;
}

// The next batch of candidates from the plan, each new and smaller than
// bytes, with the reductions that made them; made one by one until the
// batch is full or the deadline passes.
class BatchMaker {
public:
  BatchMaker(const std::string& bytes, std::size_t focus, std::size_t batch)
      : bytes_(bytes), plan_(bytes, focus), batch_(batch) {}

  bool more() const { return more_; }

  void fill(std::int64_t deadline, std::vector<std::string>& candidates,
            std::vector<Reduction>& made) {
    std::size_t budget = 0;  // bytes the batch may hold, set by its first
    std::size_t held = 0;
    while (candidates.size() < batch_ && monotonicNanoseconds() < deadline) {
      if (!carried_ && !takeNext()) return;
      if (!candidates.empty() && held + next_.size() > budget) return;
      carried_ = false;
      if (candidates.empty())
        budget = std::max(kSmallBatchBytes,
                          std::min(next_.size() * batch_ / kCandidatesPerWorker,
                                   kBatchDocuments * bytes_.size()));
      held += next_.size();
      candidates.push_back(std::move(next_));
      made.push_back(reduction_);
    }
  }

private:
  // Makes the plan's next candidate that is smaller and not tried yet.
  bool takeNext() {
    while (plan_.next(reduction_)) {
      const std::size_t size = reducedSize(bytes_.size(), reduction_);
      if (size >= bytes_.size() && size != std::string::npos) continue;
      next_ = applyReduction(bytes_, reduction_);
      if (next_.size() >= bytes_.size()) continue;
      if (!tried_.insert({next_.size(), digestOf(next_)}).second) continue;
      carried_ = true;
      return true;
    }
    more_ = false;
    return false;
  }

  const std::string& bytes_;
  ReductionPlan plan_;
  const std::size_t batch_;
  std::set<std::pair<std::size_t, std::uint64_t>> tried_;  // sizes and digests
  Reduction reduction_;
  std::string next_;     // made, not yet in a batch
  bool carried_ = false;
  bool more_ = true;
};

// One round: the first candidate of the plan that keeps the outcomes of
// original becomes bytes. False with a message when workers cannot run.
bool reduceOnce(const MinimizeWorkers& workers, const DocumentRef& document,
                const DocumentResult& original, const SignatureOf& signatureOf,
                bool focusOnRule, std::int64_t deadline,
                std::string& bytes, DocumentResult& judged, bool& reduced,
                std::string& error) {
  const std::string signature = signatureOf(original);
  // For a document accepted against the grammar, the place it breaks it.
  const std::size_t focus = focusOnRule ? brokenRuleOffset(bytes.data(), bytes.size())
                                        : std::string::npos;
  const std::size_t batch = kCandidatesPerWorker * (workers.jobs_ > 0 ? workers.jobs_ : 1);
  BatchMaker maker(bytes, focus, batch);
  reduced = false;
  while (maker.more() && monotonicNanoseconds() < deadline) {
    std::vector<std::string> candidates;
    std::vector<Reduction> made;
    maker.fill(deadline, candidates, made);
    if (candidates.empty()) continue;
    std::size_t found = 0;
    if (!firstAlike(workers, document, signatureOf, signature, deadline,
                    std::move(candidates), found, judged, error))
      return false;
    if (found < made.size()) {
      bytes = applyReduction(bytes, made[found]);
      reduced = true;
      return true;
    }
  }
  return true;
}

} // namespace

std::string outcomeSignature(const DocumentResult& judged) {
  std::string signature = judged.kind_;
  for (const ProfileOutcome& outcome : judged.outcomes_)
    signature += "\n" + outcome.profile_ + ": " + outcomeName(outcome.outcome_);
  return signature;
}

std::string peerSignature(const DocumentResult& judged, std::size_t peer) {
  if (peer >= judged.peers_.size()) return std::string();
  const PeerRun& run = judged.peers_[peer];
  std::string signature = run.kind_ + "\n" + run.peer_ + ": " + peerOutcomeName(run.outcome_);
  for (const ProfileOutcome& outcome : judged.outcomes_)
    signature += "\n" + outcome.profile_ + ": " + outcomeName(outcome.outcome_);
  return signature;
}

namespace {

bool minimizeAlike(const MinimizeWorkers& workers, const DocumentRef& document,
                   double seconds, const SignatureOf& signatureOf, bool focusOnRule,
                   std::string& bytes, DocumentResult& judged, std::string& error) {
  const std::int64_t deadline =
      monotonicNanoseconds() + static_cast<std::int64_t>(seconds * 1e9);
  const DocumentResult original = judged;
  bool reduced = true;
  while (reduced && monotonicNanoseconds() < deadline)
    if (!reduceOnce(workers, document, original, signatureOf, focusOnRule, deadline,
                    bytes, judged, reduced, error))
      return false;
  return true;
}

} // namespace

bool minimizeDocument(const MinimizeWorkers& workers,
                      const DocumentRef& document, double seconds,
                      std::string& bytes, DocumentResult& judged,
                      std::string& error) {
  return minimizeAlike(workers, document, seconds, outcomeSignature,
                       startsWithPart(judged.kind_, kind_part::kAccepted), bytes, judged,
                       error);
}

namespace {

// kindFileName, made unique among the names taken: two kinds can share a
// slug, and NAME.json then becomes NAME_2.json, NAME_3.json...
std::string uniqueKindFileName(const DocumentResult& judged,
                               std::unordered_set<std::string>& taken) {
  return takeName(kindFileName(judged), taken);
}

// DIR/kinds/NAME, and beside it the folder NAME without .json with the
// kind's bug report.
bool saveReproducer(const std::string& directory, const std::string& name,
                    const std::string& bytes, const BugReport& report,
                    std::string& error) {
  const std::string folder = reproducerDirectory(directory);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  const std::string stem = name.substr(0, name.size() - std::strlen(".json"));
  return saveBugReport(folder, stem, bytes, report, error) &&
         replaceFile(joinPath(folder, name), bytes, error);
}

} // namespace

namespace {

// The kind's first document as the run judged it, reduced for at most
// seconds into entry.reproducer_; entry.notMinimised_ says why not when the
// bytes are no longer those judged. False with a message when workers
// cannot run.
bool minimizeKind(const MinimizeWorkers& workers, double seconds,
                  const std::vector<DocumentResult>& documents, KindEntry& entry,
                  DocumentResult& judged, std::string& error,
                  std::size_t peer = std::string::npos) {
  const DocumentList& list = *workers.setup_.documents_;
  std::string bytes, unread;
  if (!list.read(entry.examplePosition_, bytes, unread)) {
    entry.notMinimised_ = "the document cannot be read again: " + unread;
    return true;
  }
  if (bytes.size() != entry.originalSize_ || digestOf(bytes) != entry.originalDigest_) {
    entry.notMinimised_ = "the document changed during the run";
    return true;
  }
  // The first document as the run judged it: what every candidate must
  // match, and the result when nothing reduces. A run keeps the first
  // document of each kind; without it no candidate matches.
  judged.kind_ = entry.kind_;
  for (const DocumentResult& result : documents)
    if (result.index_ == entry.exampleIndex_) judged = result;
  const DocumentRef document = list.ref(entry.examplePosition_);
  if (peer == std::string::npos) {
    if (!minimizeDocument(workers, document, seconds, bytes, judged, error)) return false;
  } else {
    // The peer's difference is what the reproducer keeps, with its outcome
    // and the library's.
    const bool focus = startsWithPart(entry.kind_, (peerKindPrefix(workers.setup_.peers_[peer]) +
                                                    peer_part::kAccepts).c_str());
    if (!minimizeAlike(workers, document, seconds,
                       [peer](const DocumentResult& result) { return peerSignature(result, peer); },
                       focus, bytes, judged, error))
      return false;
  }
  entry.minimised_ = true;
  entry.reproducer_ = std::move(bytes);
  return true;
}

} // namespace

std::string reproducerDirectory(const std::string& findingsDirectory) {
  return joinPath(findingsDirectory, "kinds");
}

std::string peerReproducerDirectory(const std::string& findingsDirectory) {
  return joinPath(findingsDirectory, "peer-kinds");
}

bool minimizeKinds(const MinimizeWorkers& workers, double seconds,
                   const std::string& findingsDirectory, RunResults& results,
                   std::string& error) {
  std::unordered_set<std::string> taken;
  std::unordered_set<std::string> peerTaken;
  for (KindEntry& entry : results.kinds_) {
    DocumentResult judged;
    try {
      if (!minimizeKind(workers, seconds, results.documents_, entry, judged, error))
        return false;
    } catch (const std::bad_alloc&) {
      // The kind goes without a reproducer; the run keeps its reports.
      entry.minimised_ = false;
      std::string().swap(entry.reproducer_);
      entry.notMinimised_ = "out of memory";
      continue;
    }
    if (entry.minimised_ && !findingsDirectory.empty() &&
        !saveReproducer(findingsDirectory, uniqueKindFileName(judged, taken),
                        entry.reproducer_,
                        makeBugReport(judged, entry.reproducer_, workers.setup_.profiles_,
                                      workers.setup_.judged_),
                        error))
      return false;
  }
  // Each peer kind, reduced while the peer reads it as differently.
  for (KindEntry& entry : results.peerKinds_) {
    std::size_t peer = 0;
    const std::vector<std::string>& peers = workers.setup_.peers_;
    while (peer < peers.size() && !startsWithPart(entry.kind_, peerKindPrefix(peers[peer]).c_str()))
      ++peer;
    if (peer == peers.size()) continue;
    DocumentResult judged;
    try {
      if (!minimizeKind(workers, seconds, results.documents_, entry, judged, error, peer))
        return false;
    } catch (const std::bad_alloc&) {
      entry.minimised_ = false;
      std::string().swap(entry.reproducer_);
      entry.notMinimised_ = "out of memory";
      continue;
    }
    if (!entry.minimised_ || findingsDirectory.empty()) continue;
    judged.kind_ = entry.kind_;
    const std::string folder = peerReproducerDirectory(findingsDirectory);
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
      error = "cannot create " + folder + ": " + std::strerror(errno);
      return false;
    }
    if (!replaceFile(joinPath(folder, uniqueKindFileName(judged, peerTaken)),
                     entry.reproducer_, error))
      return false;
  }
  return true;
}

} // namespace conformance
