/*
 * Folds judged documents into one entry per distinct kind string. The first document of a kind
 * supplies the example, size and digest; later ones only raise the count.
 */
#include "model/kind_tally.h"

namespace conformance {

bool KindTally::add(const DocumentResult& judged) {
  if (!judged.deviates_) return false;
  const auto found = positions_.find(judged.kind_);
  if (found != positions_.end()) {
    ++entries_[found->second].count_;
    return false;
  }
  // The size before push_back is the index the new entry will get.
  positions_.emplace(judged.kind_, entries_.size());
  KindEntry entry;
  entry.kind_ = judged.kind_;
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

} // namespace conformance
