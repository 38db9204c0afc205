#include "model/kind_tally.h"

namespace conformance {

bool KindTally::add(const DocumentResult& judged) {
  if (!judged.deviates_) return false;
  return addKind(judged.kind_, judged);
}

std::size_t KindTally::addPeers(const DocumentResult& judged) {
  std::size_t first = 0;
  for (const PeerRun& run : judged.peers_)
    if (!run.kind_.empty() && addKind(run.kind_, judged)) ++first;
  return first;
}

bool KindTally::addKind(const std::string& kind, const DocumentResult& judged) {
  const auto found = positions_.find(kind);
  if (found != positions_.end()) {
    ++entries_[found->second].count_;
    return false;
  }
  positions_.emplace(kind, entries_.size());
  KindEntry entry;
  entry.kind_ = kind;
  entry.count_ = 1;
  entry.example_ = judged.file_;
  entry.exampleIndex_ = judged.index_;
  entry.originalSize_ = judged.size_;
  entry.originalDigest_ = judged.digest_;
  entries_.push_back(entry);
  return true;
}

std::vector<KindEntry> tallyKinds(const std::vector<DocumentResult>& documents) {
  KindTally tally;
  for (const DocumentResult& document : documents) tally.add(document);
  return tally.entries();
}

std::vector<KindEntry> kindsOf(const RunResults& results) {
  // A tally the run already made wins; the documents are counted only when it is empty.
  if (!results.kinds_.empty()) return results.kinds_;
  return tallyKinds(results.documents_);
}

std::vector<KindEntry> tallyPeerKinds(const std::vector<DocumentResult>& documents) {
  KindTally tally;
  for (const DocumentResult& document : documents) tally.addPeers(document);
  return tally.entries();
}

std::vector<KindEntry> peerKindsOf(const RunResults& results) {
  if (!results.peerKinds_.empty()) return results.peerKinds_;
  return tallyPeerKinds(results.documents_);
}

std::size_t peerDifferences(const std::vector<KindEntry>& peerKinds,
                            const std::string& peer) {
  const std::string prefix = "peer " + peer + ": ";
  std::size_t count = 0;
  for (const KindEntry& entry : peerKinds)
    if (entry.kind_.compare(0, prefix.size(), prefix) == 0) count += entry.count_;
  return count;
}

} // namespace conformance
