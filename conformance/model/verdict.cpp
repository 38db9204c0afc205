#include "model/verdict.h"

#include "model/kind.h"
#include "support/escape.h"

namespace conformance {

namespace {

const char kTextChanged[] = "the compact writer did not print the r_ text back";

void addReason(DocumentResult& result, const std::string& reason) {
  result.deviates_ = true;
  result.reasons_.push_back(reason);
}

Expectation referenceExpectation(ReferenceOutcome reference) {
  switch (reference) {
  case ReferenceOutcome::Accepted: return Expectation::Accept;
  case ReferenceOutcome::Rejected: return Expectation::Reject;
  case ReferenceOutcome::Limit:
  case ReferenceOutcome::NotRun: break;
  }
  return Expectation::Either;
}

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

// Reasons are words of ours: a path holds the document's names, escaped.
std::string pathText(const std::string& path) {
  return path.empty() ? "(root)" : escapeBytes(path);
}

void judgeValues(const ValueComparison& values, DocumentResult& result) {
  switch (values.outcome_) {
  case ValueOutcome::Differ:
    addReason(result, "the value at " + pathText(values.path_) +
                          " differs from the reference's");
    break;
  case ValueOutcome::Crashed:
    addReason(result, "crashed comparing the value with the reference's");
    break;
  case ValueOutcome::TimedOut:
    addReason(result,
              "ran past the time limit comparing the value with the reference's");
    break;
  case ValueOutcome::NotRun:
  case ValueOutcome::Same:
    break;
  }
}

void judgeText(const TextRoundTrip& text, DocumentResult& result) {
  switch (text.outcome_) {
  case TextOutcome::Changed:
    addReason(result, kTextChanged);
    break;
  case TextOutcome::Crashed:
    addReason(result, "crashed writing the r_ text");
    break;
  case TextOutcome::TimedOut:
    addReason(result, "ran past the time limit writing the r_ text");
    break;
  case TextOutcome::NotRun:
  case TextOutcome::Same:
    break;
  }
}

} // namespace

void judgeDocument(DocumentResult& result) {
  result.deviates_ = false;
  result.reasons_.clear();
  // The runner's failure, not the library's: nothing of it was run.
  if (!result.notRead_.empty()) return;
  if (!result.expectedByName_)
    result.expected_ = referenceExpectation(result.reference_.outcome_);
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
  judgeValues(result.values_, result);
  judgeText(result.text_, result);
  result.kind_ = result.deviates_ ? deviationKind(result) : std::string();
}

bool deviatesBesidesText(const DocumentResult& result) {
  const bool textChanged = result.text_.outcome_ == TextOutcome::Changed;
  return result.reasons_.size() > (textChanged ? 1u : 0u);
}

bool textChanged(const DocumentResult& result) {
  return result.text_.outcome_ == TextOutcome::Changed;
}

std::string referenceNote(const DocumentResult& result) {
  const ReferenceVerdict& reference = result.reference_;
  if (reference.outcome_ == ReferenceOutcome::NotRun) {
    // Run on every document: not run means it never finished.
    if (reference.detail_.empty()) return std::string();
    return result.file_ + ": " + reference.detail_;
  }
  if (!result.expectedByName_) return std::string();
  const std::string detail =
      reference.detail_.empty() ? "" : " (" + reference.detail_ + ")";
  if (result.expected_ == Expectation::Accept &&
      reference.outcome_ == ReferenceOutcome::Rejected)
    return result.file_ + ": named to be accepted, but the reference parser "
                          "rejects it" + detail;
  if (result.expected_ == Expectation::Reject &&
      reference.outcome_ == ReferenceOutcome::Accepted)
    return result.file_ + ": named to be rejected, but the reference parser "
                          "accepts it";
  if (result.expected_ == Expectation::Reject &&
      reference.outcome_ == ReferenceOutcome::Limit)
    return result.file_ + ": named to be rejected, but it is RFC 8259 text "
                          "(the reference parser refused it for a limit of "
                          "its own" + detail + ")";
  return std::string();
}

} // namespace conformance
