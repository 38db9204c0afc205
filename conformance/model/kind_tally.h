// The deviation kinds of a run, counted document by document, so that a run
// of millions of documents keeps one entry per kind and not its results.
#ifndef CONFORMANCE_KIND_TALLY_H_INCLUDED
#define CONFORMANCE_KIND_TALLY_H_INCLUDED

#include "model/results.h"

#include <map>
#include <string>
#include <vector>

namespace conformance {

class KindTally {
public:
  // Counts a judged document; true when it is the first of its kind.
  bool add(const DocumentResult& judged);
  // Counts each peer's kind of a judged document (a tally of peer kinds);
  // how many of them were the first of their kind, the last entries.
  std::size_t addPeers(const DocumentResult& judged);

  // In the order their first documents came.
  const std::vector<KindEntry>& entries() const { return entries_; }
  std::vector<KindEntry>& entries() { return entries_; }

private:
  bool addKind(const std::string& kind, const DocumentResult& judged);

  std::vector<KindEntry> entries_;
  std::map<std::string, std::size_t> positions_;  // kind -> index in entries_
};

// The kinds of the deviating documents, when a run's results hold them all.
std::vector<KindEntry> tallyKinds(const std::vector<DocumentResult>& documents);

// The run's kinds: its own tally, or one made from its documents.
std::vector<KindEntry> kindsOf(const RunResults& results);

// The same for the kinds of its peers.
std::vector<KindEntry> tallyPeerKinds(const std::vector<DocumentResult>& documents);
std::vector<KindEntry> peerKindsOf(const RunResults& results);

// Documents the peer reads differently from the library, by its kinds.
std::size_t peerDifferences(const std::vector<KindEntry>& peerKinds,
                            const std::string& peer);

} // namespace conformance

#endif // CONFORMANCE_KIND_TALLY_H_INCLUDED
