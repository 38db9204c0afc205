#include "minimizer/minimize.h"

#include "checks/rfc8259_grammar.h"
#include "inputs/findings.h"
#include "model/kind.h"
#include "minimizer/reductions.h"
#include "model/verdict.h"
#include "support/clock.h"
#include "support/file_names.h"
#include "support/output_file.h"
#include "workers/worker_pool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace conformance {

namespace {

// Candidates run side by side, this many per worker and batch: the first in
// order that keeps the kind wins, so timing never changes the result.
constexpr std::size_t kCandidatesPerWorker = 2;
// A batch holds candidates up to its first one's size per worker, or this
// much: small candidates are not held back by large ones, which cost more.
constexpr std::size_t kSmallBatchBytes = 64 * 1024;

// Runs the candidates as the run ran its documents; the position of the
// first whose kind is kind, or candidates.size().
bool firstOfKind(const MinimizeWorkers& workers, const DocumentRef& document, const std::string& kind,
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
  if (!pool.start(error)) return false;
  found = count;
  const bool ran = pool.run(
      [&](std::size_t index, DocumentResult& result) {
        if (index < found && result.kind_ == kind) {
          found = index;
          judged = std::move(result);
        }
      },
      error);
  return ran;
}

} // namespace

bool minimizeDocument(const MinimizeWorkers& workers,
                      const DocumentRef& document, const std::string& kind,
                      double seconds, std::string& bytes, DocumentResult& judged,
                      std::string& error) {
  const std::int64_t deadline =
      monotonicNanoseconds() + static_cast<std::int64_t>(seconds * 1e9);
  const std::size_t batch = kCandidatesPerWorker * (workers.jobs_ > 0 ? workers.jobs_ : 1);
  bool reduced = true;
  while (reduced && monotonicNanoseconds() < deadline) {
    reduced = false;
    // For a document accepted against the grammar, the place it breaks it.
    const std::size_t focus = kind.compare(0, 10, "accepted: ") == 0
                                  ? brokenRuleOffset(bytes.data(), bytes.size())
                                  : std::string::npos;
    const std::vector<Reduction> reductions = planReductions(bytes, focus);
    std::set<std::string> tried;
    std::size_t next = 0;
    while (!reduced && next < reductions.size() && monotonicNanoseconds() < deadline) {
      std::vector<std::string> candidates;
      std::size_t budget = 0;  // bytes the batch may hold, set by its first
      std::size_t held = 0;
      while (candidates.size() < batch && next < reductions.size()) {
        std::string candidate = applyReduction(bytes, reductions[next]);
        if (!candidates.empty() && held + candidate.size() > budget) break;
        ++next;
        if (candidate.size() >= bytes.size() || !tried.insert(candidate).second) continue;
        if (candidates.empty())
          budget = std::max(kSmallBatchBytes, candidate.size() * batch / kCandidatesPerWorker);
        held += candidate.size();
        candidates.push_back(std::move(candidate));
      }
      if (candidates.empty()) continue;
      std::size_t found = 0;
      std::vector<std::string> kept = candidates;
      if (!firstOfKind(workers, document, kind, std::move(candidates),
                       found, judged, error))
        return false;
      if (found < kept.size()) {
        bytes = std::move(kept[found]);
        reduced = true;
      }
    }
  }
  return true;
}

namespace {

// kindFileName, made unique among the names taken: two kinds can share a
// slug, and NAME.json then becomes NAME_2.json, NAME_3.json...
std::string uniqueKindFileName(const DocumentResult& judged,
                               std::set<std::string>& taken) {
  const std::string name = kindFileName(judged);
  if (taken.insert(name).second) return name;
  for (std::size_t number = 2;; ++number) {
    const std::string numbered = numberedName(name, number);
    if (taken.insert(numbered).second) return numbered;
  }
}

bool saveReproducer(const std::string& directory, const std::string& name,
                    const std::string& bytes, std::string& error) {
  const std::string folder = reproducerDirectory(directory);
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot create " + folder + ": " + std::strerror(errno);
    return false;
  }
  return replaceFile(joinPath(folder, name), bytes, error);
}

} // namespace

std::string reproducerDirectory(const std::string& findingsDirectory) {
  return joinPath(findingsDirectory, "kinds");
}

bool minimizeKinds(const MinimizeWorkers& workers, double seconds,
                   const std::string& findingsDirectory, RunResults& results,
                   std::string& error) {
  const DocumentList& documents = *workers.setup_.documents_;
  std::set<std::string> taken;
  for (KindEntry& entry : results.kinds_) {
    const std::size_t position = entry.examplePosition_;
    std::string bytes;
    if (!documents.read(position, bytes, error)) return false;
    const DocumentRef document = documents.ref(position);
    DocumentResult judged;
    // The first document itself, judged again, in case nothing reduces.
    judged.kind_ = entry.kind_;
    for (const DocumentResult& result : results.documents_)
      if (result.index_ == entry.exampleIndex_) judged = result;
    if (!minimizeDocument(workers, document, entry.kind_, seconds, bytes,
                          judged, error))
      return false;
    entry.minimised_ = true;
    entry.reproducer_ = bytes;
    if (!findingsDirectory.empty() &&
        !saveReproducer(findingsDirectory,
                        uniqueKindFileName(judged, taken), bytes, error))
      return false;
  }
  return true;
}

} // namespace conformance
