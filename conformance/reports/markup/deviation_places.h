// Where a document's deviations show in the JUnit and HTML reports: under
// which profile's outcome, or in which of the writer and value checks.
#ifndef CONFORMANCE_DEVIATION_PLACES_H_INCLUDED
#define CONFORMANCE_DEVIATION_PLACES_H_INCLUDED

#include "model/results.h"

#include <vector>

namespace conformance {

struct DeviationPlaces {
  std::vector<bool> underProfile_;  // parallel to the document's outcomes_
  bool roundTrip_ = false;
  bool values_ = false;
  bool text_ = false;
  bool any() const;
};

// Under every profile, crashed and timed_out. Under rfc8259, threw, and an
// outcome against the expectation (rejected when it must be accepted,
// accepted when it must be rejected). The round trip when it did not give
// the same value, the values when they differ, the text when it changed.
// A document the runner marked as deviating that none of these place is
// put under rfc8259 (or the first profile, when rfc8259 was not run), so
// no deviation goes unshown. A document not read has none.
DeviationPlaces placeDeviations(const DocumentResult& document);

} // namespace conformance

#endif // CONFORMANCE_DEVIATION_PLACES_H_INCLUDED
