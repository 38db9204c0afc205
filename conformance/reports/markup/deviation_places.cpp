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
  // Nothing of a document not read ran, whatever its outcomes_ hold.
  if (!document.notRead_.empty()) {
    places.underProfile_.assign(document.outcomes_.size(), false);
    return places;
  }
  std::size_t judged = document.outcomes_.size();
  for (std::size_t i = 0; i < document.outcomes_.size(); ++i) {
    const Outcome outcome = document.outcomes_[i].outcome_;
    bool deviates = outcome == Outcome::Crashed || outcome == Outcome::TimedOut;
    if (document.outcomes_[i].profile_ == kJudgedProfile) {
      judged = i;
      deviates = deviates || outcome == Outcome::Threw ||
                 (document.expected_ == Expectation::Accept &&
                  outcome != Outcome::Accepted) ||
                 (document.expected_ == Expectation::Reject &&
                  outcome == Outcome::Accepted);
    }
    places.underProfile_.push_back(deviates);
  }
  places.roundTrip_ = document.roundTrip_.outcome_ != RoundTripOutcome::NotRun &&
                      document.roundTrip_.outcome_ != RoundTripOutcome::Same;
  places.values_ = document.values_.outcome_ == ValueOutcome::Differ;
  places.text_ = document.text_.outcome_ == TextOutcome::Changed;
  if (document.deviates_ && !places.any() && !document.outcomes_.empty())
    places.underProfile_[judged == document.outcomes_.size() ? 0 : judged] =
        true;
  return places;
}

} // namespace conformance
