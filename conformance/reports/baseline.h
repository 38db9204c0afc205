// --baseline FILE: what changed between an earlier run's results and this
// run's, document by document, for a packager who updates or patches the
// library.
#ifndef CONFORMANCE_BASELINE_H_INCLUDED
#define CONFORMANCE_BASELINE_H_INCLUDED

#include "model/results.h"

#include <string>

namespace conformance {

struct BaselineComparison {
  std::string report_;             // lines ending in the summary line
  bool changed_ = false;           // a document changed, came or went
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
// Deviation kinds this run has and the baseline has not are listed as "kind
// added: KIND", the baseline's that this run lacks as "kind gone: KIND", and
// the summary line then ends "; 1 kind(s) added, 0 gone" (not for a
// baseline written before documents had kinds).
BaselineComparison compareWithBaseline(const RunResults& baseline,
                                       const RunResults& current);

} // namespace conformance

#endif // CONFORMANCE_BASELINE_H_INCLUDED
