// --baseline FILE: what changed between an earlier run's results and this
// run's, document by document, for a packager who updates or patches the
// library.
#ifndef CONFORMANCE_BASELINE_H_INCLUDED
#define CONFORMANCE_BASELINE_H_INCLUDED

#include "model/results.h"

#include <cstddef>
#include <string>
#include <vector>

namespace conformance {

struct BaselineComparison {
  std::string report_;             // lines ending in the summary line
  bool changed_ = false;           // a document or a kind changed, came or went
  int status() const { return changed_ ? 1 : 0; }
};

// Documents are matched by their path relative to the PATH they were found
// under (key_; the file name in results that did not record one). A matched document is a record when
// its outcome under a profile both runs have, its round trip, reference
// verdict, value comparison or text round trip changed; the record ends
// with "now deviates" or "no longer deviates" when that changed too.
// Documents in one run only are listed as added or removed. Profiles in one
// run only are left out, and so are the round trip, value and text checks
// when rfc8259, under which they run, is not in both; the report says so,
// and names differing settings, locale and shards. When one run is a shard
// and the other is not, only the other's documents of that shard count.
//
//   Baseline: jsoncpp 1.9.4, 3 documents; this run: jsoncpp 1.9.5, 3 documents
//   Profiles only in the baseline: legacy (not compared)
//
//   n_number_leading_zero.json rfc8259: rejected -> accepted
//       round trip: not run -> same
//       now deviates
//   y_new.json added
//   n_old.json removed
//
//   1 document(s) changed, 1 added, 1 removed
//
// Deviation kinds of the compared documents that this run has and the
// baseline has not are listed as "kind added: KIND", the baseline's that
// this run lacks as "kind gone: KIND", and the summary line then ends
// "; 1 kind(s) added, 0 gone" (not for a baseline written before documents
// had kinds). A kind that came or went is a change, as a document is.
BaselineComparison compareWithBaseline(const RunResults& baseline,
                                       const RunResults& current);

// The same comparison as data: what compareWithBaseline formats.
struct DocumentChange {
  std::string key_;                 // raw bytes
  std::vector<std::string> lines_;  // "what: before -> after", then the verdict
};

struct AddedDocument {
  std::string key_;
  bool deviates_ = false;
};

struct BaselineDifferences {
  std::string baselineLibrary_;
  std::string currentLibrary_;
  std::size_t baselineDocuments_ = 0;  // compared, of each side
  std::size_t currentDocuments_ = 0;
  std::vector<std::string> notes_;  // what was left out, the setups' differences
  std::vector<DocumentChange> changed_;
  std::vector<AddedDocument> added_;
  std::vector<std::string> removed_;
  std::vector<std::string> kindsAdded_;  // in key order
  std::vector<std::string> kindsGone_;
  bool any() const;  // something changed, came or went
};

BaselineDifferences baselineDifferences(const RunResults& baseline,
                                        const RunResults& current);
std::string formatBaselineDifferences(const BaselineDifferences& differences);

} // namespace conformance

#endif // CONFORMANCE_BASELINE_H_INCLUDED
