#include "model/results.h"

namespace conformance {

const char* const kJudgedProfile = "rfc8259";

const char* expectationName(Expectation expectation) {
  switch (expectation) {
  case Expectation::Accept: return "accept";
  case Expectation::Reject: return "reject";
  case Expectation::Either: return "either";
  }
  return "either";
}

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
  case Outcome::Accepted: return "accepted";
  case Outcome::Rejected: return "rejected";
  case Outcome::Threw: return "threw";
  case Outcome::Crashed: return "crashed";
  case Outcome::TimedOut: return "timed_out";
  }
  return "crashed";
}

const char* roundTripName(RoundTripOutcome outcome) {
  switch (outcome) {
  case RoundTripOutcome::NotRun: return "not_run";
  case RoundTripOutcome::Same: return "same";
  case RoundTripOutcome::Changed: return "changed";
  case RoundTripOutcome::Crashed: return "crashed";
  case RoundTripOutcome::TimedOut: return "timed_out";
  }
  return "not_run";
}

const char* referenceName(ReferenceOutcome outcome) {
  switch (outcome) {
  case ReferenceOutcome::NotRun: return "not_run";
  case ReferenceOutcome::Accepted: return "accepted";
  case ReferenceOutcome::Rejected: return "rejected";
  case ReferenceOutcome::Limit: return "limit";
  }
  return "not_run";
}

const char* valueName(ValueOutcome outcome) {
  switch (outcome) {
  case ValueOutcome::NotRun: return "not_run";
  case ValueOutcome::Same: return "same";
  case ValueOutcome::Differ: return "differ";
  case ValueOutcome::Crashed: return "crashed";
  case ValueOutcome::TimedOut: return "timed_out";
  }
  return "not_run";
}

const char* textName(TextOutcome outcome) {
  switch (outcome) {
  case TextOutcome::NotRun: return "not_run";
  case TextOutcome::Same: return "same";
  case TextOutcome::Changed: return "changed";
  case TextOutcome::Crashed: return "crashed";
  case TextOutcome::TimedOut: return "timed_out";
  }
  return "not_run";
}

} // namespace conformance
