#include "model/verdict.h"

#include "model/consensus.h"
#include "model/contract.h"
#include "model/kind.h"
#include "support/escape.h"

namespace conformance {

namespace {

// A reference that hit a limit of its own or did not run proves nothing about the document, so
// both end in Either. The judged profile's contract can still narrow that, since findAcceptance
// compares with judgedExpectation and not with this value alone.
Expectation referenceExpectation(ReferenceOutcome reference) {
  switch (reference) {
  case ReferenceOutcome::Accepted: return Expectation::Accept;
  case ReferenceOutcome::Rejected: return Expectation::Reject;
  case ReferenceOutcome::Limit:
  case ReferenceOutcome::NotRun: break;
  }
  return Expectation::Either;
}

// The default profile 0 serves the round trip, value and text checks, whose wording does not read
// profile_. For Check::Parse it must be the index in outcomes_, because parseReason looks the
// profile's name up there.
void add(std::vector<Finding>& findings, Check check, Fault fault,
         std::size_t profile = 0) {
  Finding finding;
  finding.check_ = check;
  finding.profile_ = profile;
  finding.fault_ = fault;
  findings.push_back(finding);
}

// Under the judged profile: the outcome its contract asks for, and no throw.
void findAcceptance(const DocumentResult& result, const std::string& judgedName,
                    std::vector<Finding>& findings) {
  // A judged name without a contract gives null; the loop then never runs and no acceptance
  // finding is made.
  const ProfileContract* contract = contractOf(judgedName);
  for (std::size_t i = 0; contract && i < result.outcomes_.size(); ++i) {
    const ProfileOutcome& judged = result.outcomes_[i];
    if (judged.profile_ != judgedName) continue;
    const Expectation expected = judgedExpectation(result, *contract);
    // Crashed and TimedOut match none of these branches and are left to findProfileEnds, so one
    // outcome gets at most one finding. An accepted document is AcceptedInvalid when expected_
    // itself says Reject; when only the contract refuses it, with expected_ at Accept or Either,
    // it is AcceptedRefused.
    if (judged.outcome_ == Outcome::Threw)
      add(findings, Check::Parse, Fault::Threw, i);
    else if (expected == Expectation::Accept && judged.outcome_ == Outcome::Rejected)
      add(findings, Check::Parse, Fault::RejectedValid, i);
    else if (expected == Expectation::Reject && judged.outcome_ == Outcome::Accepted)
      add(findings, Check::Parse,
          result.expected_ == Expectation::Reject ? Fault::AcceptedInvalid
                                                  : Fault::AcceptedRefused,
          i);
  }
}

// Under every profile, a parse that never finished.
void findProfileEnds(const DocumentResult& result, std::vector<Finding>& findings) {
  // Threw is passed over here: it counts only under the judged profile, in findAcceptance.
  for (std::size_t i = 0; i < result.outcomes_.size(); ++i) {
    const ProfileOutcome& outcome = result.outcomes_[i];
    if (outcome.outcome_ == Outcome::Crashed)
      add(findings, Check::Parse,
          outcome.overMemoryCap_ ? Fault::OverMemoryCap : Fault::Crashed, i);
    else if (outcome.outcome_ == Outcome::TimedOut)
      add(findings, Check::Parse, Fault::TimedOut, i);
  }
}

// Each check adds at most one finding, in the order round trip, values, text, and reasons_ keeps
// that order. NotRun adds nothing: a check that was not run is no deviation.
void findChecks(const DocumentResult& result, std::vector<Finding>& findings) {
  switch (result.roundTrip_.outcome_) {
  case RoundTripOutcome::Changed: add(findings, Check::RoundTrip, Fault::Changed); break;
  case RoundTripOutcome::Crashed:
    add(findings, Check::RoundTrip,
        result.roundTrip_.overMemoryCap_ ? Fault::OverMemoryCap : Fault::Crashed);
    break;
  case RoundTripOutcome::TimedOut: add(findings, Check::RoundTrip, Fault::TimedOut); break;
  case RoundTripOutcome::NotRun:
  case RoundTripOutcome::Same: break;
  }
  switch (result.values_.outcome_) {
  case ValueOutcome::Differ: add(findings, Check::Values, Fault::Differs); break;
  case ValueOutcome::Crashed: add(findings, Check::Values, Fault::Crashed); break;
  case ValueOutcome::TimedOut: add(findings, Check::Values, Fault::TimedOut); break;
  case ValueOutcome::NotRun:
  case ValueOutcome::Same: break;
  }
  switch (result.text_.outcome_) {
  case TextOutcome::Changed: add(findings, Check::Text, Fault::Changed); break;
  case TextOutcome::Crashed: add(findings, Check::Text, Fault::Crashed); break;
  case TextOutcome::TimedOut: add(findings, Check::Text, Fault::TimedOut); break;
  case TextOutcome::NotRun:
  case TextOutcome::Same: break;
  }
}

// Reasons are words of ours: a path holds the document's names, escaped.
std::string pathText(const std::string& path) {
  return path.empty() ? "(root)" : escapeBytes(path);
}

// For Check::Parse findings only: profile_ must be a valid index into outcomes_, so the finding
// and the result have to belong together.
std::string parseReason(const DocumentResult& result, const Finding& finding) {
  const std::string& profile = result.outcomes_[finding.profile_].profile_;
  switch (finding.fault_) {
  case Fault::Threw: return "threw instead of reporting an error";
  case Fault::RejectedValid: return "rejected a document RFC 8259 allows";
  case Fault::AcceptedInvalid: return "accepted a document RFC 8259 forbids";
  // findAcceptance adds this fault only after contractOf gave a contract for the same name, which
  // is what lets the pointer be followed here.
  case Fault::AcceptedRefused:
    return "accepted a document " + profile + " must refuse (" +
           refusedTrait(result, *contractOf(profile)) + ")";
  case Fault::TimedOut: return "ran past the time limit under " + profile;
  default: return "crashed under " + profile;
  }
}

// What a check that never finished was doing, in the reasons' words.
const char* checkActivity(Check check) {
  switch (check) {
  case Check::RoundTrip: return "in the round trip";
  case Check::Values: return "comparing the value with the reference's";
  case Check::Text: return "writing the r_ text";
  case Check::Parse: break;
  }
  return "";
}

// For the findings of the other three checks. Changed comes from two of them, so its words depend
// on check_, while Differs comes from the values alone. The rest end in checkActivity's words: a
// round trip with TimedOut gives "ran past the time limit in the round trip".
std::string checkReason(const DocumentResult& result, const Finding& finding) {
  const std::string activity = checkActivity(finding.check_);
  switch (finding.fault_) {
  case Fault::Changed:
    return finding.check_ == Check::Text
               ? "the compact writer did not print the r_ text back"
               : "the writer changed the value";
  case Fault::Differs:
    return "the value at " + pathText(result.values_.path_) +
           " differs from the reference's";
  case Fault::TimedOut: return "ran past the time limit " + activity;
  default: return "crashed " + activity;
  }
}

} // namespace

void judgeDocument(DocumentResult& result, const std::string& judged) {
  result.findings_.clear();
  // The runner's failure, not the library's: nothing of it was run.
  if (result.notRead_.empty()) {
    if (!result.expectedByName_)
      result.expected_ = referenceExpectation(result.reference_.outcome_);
    findAcceptance(result, judged, result.findings_);
    findProfileEnds(result, result.findings_);
    findChecks(result, result.findings_);
    judgePeers(result, judged);
  }
  describeFindings(result);
}

void describeFindings(DocumentResult& result) {
  // Needed for callers that bring findings without judging; after judgeDocument it sets the same
  // value again.
  if (!result.expectedByName_ && result.notRead_.empty())
    result.expected_ = referenceExpectation(result.reference_.outcome_);
  result.deviates_ = !result.findings_.empty();
  result.reasons_.clear();
  for (const Finding& finding : result.findings_)
    result.reasons_.push_back(reasonText(result, finding));
  // deviationKind gets the whole result, so it comes last, when deviates_ and reasons_ are filled.
  // Without a deviation kind_ is emptied, so that no earlier one lingers.
  result.kind_ = result.deviates_ ? deviationKind(result) : std::string();
}

std::string reasonText(const DocumentResult& result, const Finding& finding) {
  return finding.check_ == Check::Parse ? parseReason(result, finding)
                                        : checkReason(result, finding);
}

// Only the pair Text and Changed is left out: a text writer that crashed or timed out counts. Text
// changed alone gives false; together with a crash under some profile it gives true.
bool deviatesBesidesText(const DocumentResult& result) {
  for (const Finding& finding : result.findings_)
    if (finding.check_ != Check::Text || finding.fault_ != Fault::Changed) return true;
  return false;
}

bool textChanged(const DocumentResult& result) {
  for (const Finding& finding : result.findings_)
    if (finding.check_ == Check::Text && finding.fault_ == Fault::Changed) return true;
  return false;
}

std::string referenceNote(const DocumentResult& result) {
  const ReferenceVerdict& reference = result.reference_;
  // Handled before the name is looked at, so it is told for documents without a prefix too. Past
  // this point only a prefix can disagree, as without one expected_ was taken from the reference.
  if (reference.outcome_ == ReferenceOutcome::NotRun) {
    // Run on every document: not run means it never finished.
    if (reference.detail_.empty()) return std::string();
    return result.file_ + ": " + reference.detail_;
  }
  if (!result.expectedByName_) return std::string();
  const std::string detail =
      reference.detail_.empty() ? "" : " (" + reference.detail_ + ")";
  // Accept against Limit gets no note: a limit of the reference's own does not contradict the
  // name.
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
