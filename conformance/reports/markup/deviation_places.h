// Where a document's findings show in the JUnit and HTML reports: under
// which profile's outcome, or in which of the writer, value and text checks.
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

// Each of the document's findings in its place: a parse under its
// profile, the round trip, the values or the text in their own. A document
// not read, or one that conforms, has none.
DeviationPlaces placeDeviations(const DocumentResult& document);

} // namespace conformance

#endif // CONFORMANCE_DEVIATION_PLACES_H_INCLUDED
