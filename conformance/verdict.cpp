/*
 * Turns the recorded outcomes of one document into a flag and a list of reasons. Reasons come in a
 * fixed order: acceptance under the judged profile, then crashes and time-outs by profile, then
 * the round trip. Several may apply to one document.
 */
#include "verdict.h"

#include "profiles.h"

namespace conformance {

namespace {

// Flag and reason are set together, so a deviating document has at least one reason.
void addReason(DocumentResult& result, const std::string& reason) {
  result.deviates_ = true;
  result.reasons_.push_back(reason);
}

// A crash or time-out matches no branch here; the caller's second loop reports it, once, for every
// profile.
void judgeAcceptance(const ProfileOutcome& judged, DocumentResult& result) {
  if (judged.outcome_ == Outcome::Threw)
    addReason(result, "threw instead of reporting an error");
  else if (result.expected_ == Expectation::Accept &&
           judged.outcome_ == Outcome::Rejected)
    addReason(result, "rejected a document RFC 8259 allows");
  else if (result.expected_ == Expectation::Reject &&
           judged.outcome_ == Outcome::Accepted)
    addReason(result, "accepted a document RFC 8259 forbids");
}

} // namespace

void judgeDocument(DocumentResult& result) {
  // Starts afresh, so judging a result again does not repeat its reasons.
  result.deviates_ = false;
  result.reasons_.clear();
  for (const ProfileOutcome& outcome : result.outcomes_)
    if (outcome.profile_ == kJudgedProfile) judgeAcceptance(outcome, result);
  for (const ProfileOutcome& outcome : result.outcomes_) {
    if (outcome.outcome_ == Outcome::Crashed)
      addReason(result, "crashed under " + outcome.profile_);
    else if (outcome.outcome_ == Outcome::TimedOut)
      addReason(result, "ran past the time limit under " + outcome.profile_);
  }
  switch (result.roundTrip_.outcome_) {
  case RoundTripOutcome::Changed:
    addReason(result, "the writer changed the value");
    break;
  case RoundTripOutcome::Crashed:
    addReason(result, "crashed in the round trip");
    break;
  case RoundTripOutcome::TimedOut:
    addReason(result, "ran past the time limit in the round trip");
    break;
  case RoundTripOutcome::NotRun:
  case RoundTripOutcome::Same:
    break;
  }
}

} // namespace conformance
