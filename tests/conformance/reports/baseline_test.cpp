// --baseline: what changed between two runs, checked against a reviewed
// report for a comparison that touches every kind of change.
#include "reports/baseline.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "reports/results_fixture.h"
#include "support/test_files.h"

using conformance::BaselineComparison;
using conformance::compareWithBaseline;
using conformance::DocumentResult;
using conformance::Outcome;
using conformance::RunResults;

namespace {

// Returns a reference into the run, so a test can edit the document in place. It holds only until
// documents_ grows or shrinks. When two documents share a name the first is returned. A missing
// name throws, so a test fails instead of carrying on without its edit.
DocumentResult& find(RunResults& run, const std::string& file) {
  for (DocumentResult& document : run.documents_) {
    if (document.file_ == file)
      return document;
  }
  throw std::runtime_error("no document " + file);
}

// Finds the outcome by profile name and not by position, and throws when the document has none
// under that name. The reference points into the document and lasts as long as its outcomes_ stays
// unchanged.
conformance::ProfileOutcome& under(DocumentResult& document,
                                   const std::string& profile) {
  for (conformance::ProfileOutcome& outcome : document.outcomes_) {
    if (outcome.profile_ == profile)
      return outcome;
  }
  throw std::runtime_error("no profile " + profile);
}

TEST(BaselineTest, SameRunAgainstItselfChangesNothing) {
  const BaselineComparison comparison =
      compareWithBaseline(fixture::smallRun(), fixture::smallRun());
  // The heading with both runs' library and document count is printed even when nothing changed.
  EXPECT_EQ("Baseline: jsoncpp 1.9.5, 10 documents; this run: jsoncpp 1.9.5, "
            "10 documents\n"
            "No change from the baseline\n",
            comparison.report_);
  EXPECT_EQ(0, comparison.status());
}

TEST(BaselineTest, OneChangedOutcomeIsOneRecord) {
  RunResults current = fixture::smallRun();
  // The fixture's strict profile rejects this document, so the edit makes one outcome differ and
  // the record names the document, the profile and both outcomes.
  under(find(current, "y_object_duplicate_key.json"), "strict").outcome_ =
      Outcome::Accepted;
  const BaselineComparison comparison =
      compareWithBaseline(fixture::smallRun(), current);
  EXPECT_EQ("Baseline: jsoncpp 1.9.5, 10 documents; this run: jsoncpp 1.9.5, "
            "10 documents\n"
            "\n"
            "y_object_duplicate_key.json strict: rejected -> accepted\n"
            "\n"
            "1 document(s) changed, 0 added, 0 removed\n",
            comparison.report_);
  // The status is 1 as soon as the report holds a change, and 0 only without one.
  EXPECT_EQ(1, comparison.status());
}

// Kinds are compared beside documents: a fault that came, one that went.
TEST(BaselineTest, KindsAddedAndGone) {
  RunResults baseline = fixture::smallRun();
  for (DocumentResult& document : baseline.documents_)
    if (document.deviates_) document.kind_ = "threw: no message";
  // Copied after the kinds are set, so that the two runs differ only by the edits that follow.
  RunResults current = baseline;
  // This document conforms in the fixture, so the loop above gave it no kind. It becomes a new
  // deviation with a kind of its own.
  DocumentResult& changed = find(current, "n_number_leading_zero.json");
  under(changed, "rfc8259").outcome_ = Outcome::Accepted;
  changed.deviates_ = true;
  changed.reasons_ = {"accepted a document RFC 8259 forbids"};
  changed.kind_ = "accepted: number: leading zero";
  // Replaces the old kind in each document that has it. If one kept it, the kind would still be
  // present and not reported as gone.
  for (DocumentResult& document : current.documents_)
    if (document.kind_ == "threw: no message") document.kind_ = "crashed: SIGSEGV (default)";
  const BaselineComparison comparison = compareWithBaseline(baseline, current);
  const std::string& report = comparison.report_;
  EXPECT_NE(report.find("\nkind added: accepted: number: leading zero\n"
                        "kind added: crashed: SIGSEGV (default)\n"
                        "kind gone: threw: no message\n"),
            std::string::npos)
      << report;
  // Only the document whose outcome was edited counts as changed. Those that merely got another
  // kind show up in the count of kinds: two added, one gone.
  EXPECT_NE(report.find("1 document(s) changed, 0 added, 0 removed; 2 kind(s) added, 1 gone\n"),
            std::string::npos)
      << report;
}

// A kind that comes or goes is a change even when every outcome stayed:
// only the library's message changed.
TEST(BaselineTest, AKindChangedAloneIsAChange) {
  RunResults baseline = fixture::smallRun();
  for (DocumentResult& document : baseline.documents_)
    if (document.deviates_) document.kind_ = "threw: no message";
  RunResults current = baseline;
  // Only one document gets the new message. Others still hold "threw: no message", so a kind is
  // added and none is gone.
  find(current, "n_string_unescaped_tab.json").kind_ = "threw: another message";
  const BaselineComparison comparison = compareWithBaseline(baseline, current);
  EXPECT_EQ("Baseline: jsoncpp 1.9.5, 10 documents; this run: jsoncpp 1.9.5, "
            "10 documents\n"
            "\n"
            "kind added: threw: another message\n"
            "\n"
            "0 document(s) changed, 0 added, 0 removed; 1 kind(s) added, 0 gone\n",
            comparison.report_);
  EXPECT_EQ(1, comparison.status());
  // The same comparison as data: the new kind is listed while changed_ stays empty, because no
  // outcome moved.
  const conformance::BaselineDifferences differences =
      conformance::baselineDifferences(baseline, current);
  EXPECT_EQ(std::vector<std::string>{"threw: another message"},
            differences.kindsAdded_);
  EXPECT_TRUE(differences.kindsGone_.empty());
  EXPECT_TRUE(differences.changed_.empty());
}

TEST(BaselineTest, DocumentAddedAndDocumentRemoved) {
  RunResults current = fixture::smallRun();
  // The third document is n_number_leading_zero.json, the one the report below names as removed.
  current.documents_.erase(current.documents_.begin() + 2);
  current.documents_.push_back(fixture::document(
      "y_zz_new.json", conformance::Expectation::Accept, "[]",
      {{"rfc8259", Outcome::Accepted}}));
  const BaselineComparison comparison =
      compareWithBaseline(fixture::smallRun(), current);
  // Documents found in one run only are counted as added or removed, not as changed, so the first
  // count stays 0.
  EXPECT_EQ("Baseline: jsoncpp 1.9.5, 10 documents; this run: jsoncpp 1.9.5, "
            "10 documents\n"
            "\n"
            "y_zz_new.json added\n"
            "n_number_leading_zero.json removed\n"
            "\n"
            "0 document(s) changed, 1 added, 1 removed\n",
            comparison.report_);
  EXPECT_EQ(1, comparison.status());
}

// Another library, one profile and a setting fewer, another locale: every
// kind of change and of data left out, a document name given by two PATHs,
// and the hostile name.
TEST(BaselineTest, ReportMatchesTheReviewedOne) {
  RunResults baseline = fixture::smallRun();
  baseline.library_ = "1.9.4";
  baseline.documents_.push_back(fixture::document(
      "y_string_utf8.json", conformance::Expectation::Accept, "[\"\"]",
      {{"rfc8259", Outcome::Accepted}, {"strict", Outcome::Accepted}}));
  // The same name under another PATH: matched by its path.
  baseline.documents_.back().key_ = "more/y_string_utf8.json";
  // Position 0 is the rfc8259 outcome. It is set here so that the Accepted given to the current
  // run below is sure to be a change.
  find(baseline, "n_number_leading_zero.json").outcomes_[0].outcome_ =
      Outcome::Rejected;
  // Two documents now have this name. find returns the first, the fixture's own, and not the one
  // just appended.
  find(baseline, "y_string_utf8.json").values_.outcome_ =
      conformance::ValueOutcome::Same;
  find(baseline, "y_string_utf8.json").deviates_ = false;

  RunResults current = baseline;
  current.library_ = "1.9.5";
  current.profiles_.pop_back();  // legacy
  current.settings_ = {{"stackLimit", "2000"}, {"allowComments", "true"}};
  current.locale_ = "de_DE.UTF-8";
  for (DocumentResult& document : current.documents_) {
    // Documents with all four outcomes lose the last, legacy, to match the shortened profile list.
    // The appended one has only two and keeps both.
    if (document.outcomes_.size() == 4)
      document.outcomes_.pop_back();
  }
  DocumentResult& zero = find(current, "n_number_leading_zero.json");
  zero.outcomes_[0].outcome_ = Outcome::Accepted;
  zero.roundTrip_.outcome_ = conformance::RoundTripOutcome::Same;
  zero.values_.outcome_ = conformance::ValueOutcome::Same;
  // No judgeDocument runs in this test, so deviates_ is set by hand wherever an edit makes or ends
  // a deviation.
  zero.deviates_ = true;
  under(find(current, fixture::kHostileFile), "strict").outcome_ =
      Outcome::Accepted;
  DocumentResult& utf8 = find(current, "y_string_utf8.json");
  utf8.values_.outcome_ = conformance::ValueOutcome::Differ;
  utf8.values_.path_ = "/0";
  utf8.deviates_ = true;
  // The opposite case: the crash under default becomes a plain rejection and the deviation goes
  // away.
  DocumentResult& deep = find(current, "n_structure_100000_opening_arrays.json");
  under(deep, "default").outcome_ = Outcome::Rejected;
  deep.deviates_ = false;
  // The second y_string_utf8.json, from another PATH.
  current.documents_.back().outcomes_[1].outcome_ = Outcome::Rejected;
  // Erasing comes after the edits made through zero, utf8 and deep: it moves the later documents
  // and leaves references to them invalid.
  current.documents_.erase(current.documents_.begin() + 6);  // r_number_...
  current.documents_.push_back(fixture::document(
      "y_added.json", conformance::Expectation::Accept, "[]",
      {{"rfc8259", Outcome::Rejected}}));
  current.documents_.back().deviates_ = true;

  const BaselineComparison comparison = compareWithBaseline(baseline, current);
  EXPECT_EQ(1, comparison.status());
  // The expected text is kept in baseline_report.txt, so a deliberate change to the report's
  // wording has to be made there too.
  test_files::expectGolden("baseline_report.txt", comparison.report_);
}

TEST(BaselineTest, AShardIsComparedWithItsShareOfAWholeRun) {
  RunResults current = fixture::smallRun();
  current.shardIndex_ = 1;
  current.shardCount_ = 3;
  // Taken before documents_ is cut down: it must be the whole run's 10, not the 3 this shard
  // holds.
  current.unsplitDocuments_ = current.documents_.size();
  std::vector<DocumentResult> held;
  for (const DocumentResult& document : current.documents_) {
    // Of the positions 0 to 9 these are 1, 4 and 7, which gives the 3 documents in the report.
    if (document.index_ % 3 == 1)
      held.push_back(document);
  }
  current.documents_ = held;
  // The baseline is the whole run. Its seven documents outside the shard are left out of the
  // comparison and of its count, since otherwise they would be reported as removed.
  const BaselineComparison comparison =
      compareWithBaseline(fixture::smallRun(), current);
  EXPECT_EQ("Baseline: jsoncpp 1.9.5, 3 documents; this run: jsoncpp 1.9.5, "
            "3 documents\n"
            "This run is shard 1/3: the baseline's other documents not "
            "compared\n"
            "No change from the baseline\n",
            comparison.report_);
  EXPECT_EQ(0, comparison.status());
}

} // namespace
