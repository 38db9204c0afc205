// judgeDocument on a table of results: what each expectation and outcome,
// and each failed check, make of a document.
#include "model/verdict.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace conformance {
namespace {

// A document read under rfc8259 and legacy.
DocumentResult document(Expectation expected, Outcome judged,
                        Outcome legacy = Outcome::Rejected) {
  DocumentResult result;
  result.file_ = "doc.json";
  result.expected_ = expected;
  // The judged profile comes first, then legacy.
  result.outcomes_ = {{kJudgedProfile, judged, ""}, {"legacy", legacy, ""}};
  return result;
}

// One row of the table: the name printed on a failure, the result before judgement, and the exact
// reasons expected in order. Whether the document deviates has no field, since the test derives it
// from whether reasons is empty.
struct VerdictCase {
  const char* name;
  DocumentResult result;
  std::vector<std::string> reasons;  // none: conforms
};

// Takes the result by value, changes that copy and returns it, so a row of the table can be
// written as one expression although a check's outcome is set after document() has built the rest.
DocumentResult with(DocumentResult result,
                    const std::function<void(DocumentResult&)>& change) {
  change(result);
  return result;
}

const Expectation A = Expectation::Accept;
const Expectation R = Expectation::Reject;
const Expectation E = Expectation::Either;

// Builds the table afresh on each call, so a test may judge or alter what it gets without touching
// another test's rows. The rows for the round trip, value and text checks mostly start from a
// document accepted as expected, which leaves the check itself as the only source of a reason.
std::vector<VerdictCase> verdictCases() {
  return {
      {"AcceptedAsExpected", document(A, Outcome::Accepted), {}},
      {"RejectedAsExpected", document(R, Outcome::Rejected), {}},
      {"EitherAccepted", document(E, Outcome::Accepted), {}},
      {"EitherRejected", document(E, Outcome::Rejected), {}},
      {"AllowedButRejected", document(A, Outcome::Rejected),
       {"rejected a document RFC 8259 allows"}},
      {"ForbiddenButAccepted", document(R, Outcome::Accepted),
       {"accepted a document RFC 8259 forbids"}},
      {"Threw", document(E, Outcome::Threw), {"threw instead of reporting an error"}},
      // Only the judged profile's acceptance counts.
      {"OtherProfileAcceptsForbidden", document(R, Outcome::Rejected, Outcome::Accepted), {}},
      {"OtherProfileThrows", document(R, Outcome::Rejected, Outcome::Threw), {}},
      {"CrashedUnderAnyProfile", document(E, Outcome::Accepted, Outcome::Crashed),
       {"crashed under legacy"}},
      {"TimedOutUnderJudged", document(A, Outcome::TimedOut),
       {"ran past the time limit under rfc8259"}},
      {"RoundTripChanged", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.roundTrip_.outcome_ = RoundTripOutcome::Changed; }),
       {"the writer changed the value"}},
      {"RoundTripCrashed", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.roundTrip_.outcome_ = RoundTripOutcome::Crashed; }),
       {"crashed in the round trip"}},
      {"RoundTripTimedOut", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.roundTrip_.outcome_ = RoundTripOutcome::TimedOut; }),
       {"ran past the time limit in the round trip"}},
      {"ValuesDiffer", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.values_.outcome_ = ValueOutcome::Differ;
         // The path ends in a control byte. The reason must show it as the four characters \x01,
         // not as the raw byte.
         r.values_.path_ = "/a/\x01"; }),
       {"the value at /a/\\x01 differs from the reference's"}},
      {"RootValueDiffers", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         // path_ stays empty here, which stands for the top value and is printed as (root).
         r.values_.outcome_ = ValueOutcome::Differ; }),
       {"the value at (root) differs from the reference's"}},
      {"ComparisonCrashed", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.values_.outcome_ = ValueOutcome::Crashed; }),
       {"crashed comparing the value with the reference's"}},
      {"ComparisonTimedOut", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.values_.outcome_ = ValueOutcome::TimedOut; }),
       {"ran past the time limit comparing the value with the reference's"}},
      {"TextChanged", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.text_.outcome_ = TextOutcome::Changed; }),
       {"the compact writer did not print the r_ text back"}},
      {"TextCrashed", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.text_.outcome_ = TextOutcome::Crashed; }),
       {"crashed writing the r_ text"}},
      {"TextTimedOut", with(document(A, Outcome::Accepted), [](DocumentResult& r) {
         r.text_.outcome_ = TextOutcome::TimedOut; }),
       {"ran past the time limit writing the r_ text"}},
      // Without a prefix the reference's verdict is the expectation.
      {"ReferenceRejectsWhatIsAccepted", with(document(E, Outcome::Accepted),
         [](DocumentResult& r) {
           // With expectedByName_ false the Either given above is not used: the reference rejected
           // the document, so the expectation becomes Reject and accepting it is a deviation.
           r.expectedByName_ = false;
           r.reference_.outcome_ = ReferenceOutcome::Rejected; }),
       {"accepted a document RFC 8259 forbids"}},
      {"ReferenceLimitAllowsEither", with(document(R, Outcome::Rejected),
         [](DocumentResult& r) {
           r.expectedByName_ = false;
           r.reference_.outcome_ = ReferenceOutcome::Limit; }),
       {}},
      {"ReasonsInOrder", with(document(A, Outcome::Rejected, Outcome::Crashed),
         [](DocumentResult& r) {
           // Four faults in one document fix the order of the reasons: acceptance under the judged
           // profile, then the crash under another profile, then the round trip, then the text.
           r.roundTrip_.outcome_ = RoundTripOutcome::Changed;
           r.text_.outcome_ = TextOutcome::Changed; }),
       {"rejected a document RFC 8259 allows", "crashed under legacy",
        "the writer changed the value",
        "the compact writer did not print the r_ text back"}},
  };
}

// Returns a copy of the named row's result, still unjudged, so callers run judgeDocument on it
// themselves. An unknown name marks the test as failed but does not stop it: the caller goes on
// with a default result.
DocumentResult caseNamed(const std::string& name) {
  for (const VerdictCase& verdict : verdictCases())
    if (verdict.name == name) return verdict.result;
  ADD_FAILURE() << "no case " << name;
  return DocumentResult();
}

TEST(VerdictTest, ReasonsForEachOutcome) {
  for (VerdictCase& verdict : verdictCases()) {
    DocumentResult result = verdict.result;
    // Left over from an earlier judgement: replaced, not added to.
    result.deviates_ = true;
    result.reasons_ = {"stale"};
    judgeDocument(result);
    EXPECT_EQ(result.reasons_, verdict.reasons) << verdict.name;
    // deviates_ and reasons_ must agree: a document deviates exactly when it has at least one
    // reason.
    EXPECT_EQ(result.deviates_, !verdict.reasons.empty()) << verdict.name;
  }
}

TEST(VerdictTest, ExpectationTakenFromTheReferenceWithoutAPrefix) {
  // A limit reached by the reference, or a reference that did not run, settles nothing about the
  // document, so both give Either.
  const std::pair<ReferenceOutcome, Expectation> cases[] = {
      {ReferenceOutcome::Accepted, A}, {ReferenceOutcome::Rejected, R},
      {ReferenceOutcome::Limit, E}, {ReferenceOutcome::NotRun, E}};
  for (const auto& [reference, expected] : cases) {
    // Starts from Accept, so the expectation has to be overwritten in the three rows that expect
    // something else.
    DocumentResult result = document(A, Outcome::Accepted);
    result.expectedByName_ = false;
    result.reference_.outcome_ = reference;
    judgeDocument(result);
    // judgeDocument writes the expectation it used back into the result, which is what is read
    // here.
    EXPECT_EQ(result.expected_, expected) << referenceName(reference);
  }
}

// A changed text sets deviates_ like other faults, but deviatesBesidesText leaves it out.
// ReasonsInOrder has the same text change next to three other reasons, so there the answer is
// true.
TEST(VerdictTest, TextChangeAloneIsNotADeviationBesidesText) {
  DocumentResult text = caseNamed("TextChanged");
  judgeDocument(text);
  EXPECT_TRUE(text.deviates_);
  EXPECT_FALSE(deviatesBesidesText(text));
  DocumentResult both = caseNamed("ReasonsInOrder");
  judgeDocument(both);
  EXPECT_TRUE(deviatesBesidesText(both));
}

} // namespace
} // namespace conformance
