/*
 * Turns a document's findings into flags by which a report can mark its cells; several findings in
 * one place set the same flag.
 */
#include "reports/markup/deviation_places.h"

#include <string>

namespace conformance {

bool DeviationPlaces::any() const {
  for (const bool place : underProfile_) {
    if (place)
      return true;
  }
  return roundTrip_ || values_ || text_;
}

DeviationPlaces placeDeviations(const DocumentResult& document) {
  DeviationPlaces places;
  places.underProfile_.assign(document.outcomes_.size(), false);
  for (const Finding& finding : document.findings_) {
    switch (finding.check_) {
    case Check::Parse:
      // A profile index past the outcomes is dropped, as writing it would run off the vector.
      if (finding.profile_ < places.underProfile_.size())
        places.underProfile_[finding.profile_] = true;
      break;
    case Check::RoundTrip: places.roundTrip_ = true; break;
    case Check::Values: places.values_ = true; break;
    case Check::Text: places.text_ = true; break;
    }
  }
  return places;
}

} // namespace conformance
