// Which profile's column or testsuite shows a deviation.
#include "reports/markup/deviation_places.h"

#include "model/verdict.h"

#include <gtest/gtest.h>

#include <string>

#include "reports/results_fixture.h"

using namespace conformance;

namespace {

// "rfc8259 legacy values": the places marked, in order.
std::string marked(DocumentResult document) {
  judgeDocument(document);
  const DeviationPlaces places = placeDeviations(document);
  std::string text;
  for (std::size_t i = 0; i < places.underProfile_.size(); ++i) {
    if (places.underProfile_[i])
      text += (text.empty() ? "" : " ") + document.outcomes_[i].profile_;
  }
  const auto add = [&text](bool place, const char* name) {
    if (place)
      text += (text.empty() ? "" : " ") + std::string(name);
  };
  add(places.roundTrip_, "roundtrip");
  add(places.values_, "values");
  add(places.text_, "text");
  return text;
}

const Outcome A = Outcome::Accepted;
const Outcome R = Outcome::Rejected;
const Outcome T = Outcome::Threw;

DocumentResult judged(Expectation expected, Outcome rfc8259, Outcome legacy) {
  return fixture::document("d.json", expected, "",
                           {{"rfc8259", rfc8259}, {"legacy", legacy}});
}

TEST(DeviationPlacesTest, AcceptanceIsJudgedUnderRfc8259Only) {
  const struct {
    Expectation expected;
    Outcome rfc8259;
    Outcome legacy;
    const char* places;
  } rows[] = {
      {Expectation::Reject, A, A, "rfc8259"},
      {Expectation::Reject, R, A, ""},
      {Expectation::Accept, R, R, "rfc8259"},
      {Expectation::Accept, A, R, ""},
      {Expectation::Either, A, R, ""},
      {Expectation::Either, R, A, ""},
      // A throw deviates whatever the prefix, but only under rfc8259.
      {Expectation::Either, T, R, "rfc8259"},
      {Expectation::Reject, R, T, ""},
      // Crashes and time-outs deviate under every profile.
      {Expectation::Either, Outcome::Crashed, Outcome::TimedOut,
       "rfc8259 legacy"},
      {Expectation::Reject, R, Outcome::Crashed, "legacy"},
  };
  for (const auto& row : rows) {
    const DocumentResult document = judged(row.expected, row.rfc8259,
                                           row.legacy);
    EXPECT_EQ(row.places, marked(document))
        << expectationName(row.expected) << " " << outcomeName(row.rfc8259)
        << " " << outcomeName(row.legacy);
  }
}

TEST(DeviationPlacesTest, WriterAndValueChecksHaveTheirOwnPlaces) {
  DocumentResult document = judged(Expectation::Accept, A, A);
  document.roundTrip_.outcome_ = RoundTripOutcome::Same;
  document.values_.outcome_ = ValueOutcome::Same;
  document.text_.outcome_ = TextOutcome::Same;
  EXPECT_EQ("", marked(document));
  document.roundTrip_.outcome_ = RoundTripOutcome::Crashed;
  EXPECT_EQ("roundtrip", marked(document));
  document.roundTrip_.outcome_ = RoundTripOutcome::Changed;
  document.values_.outcome_ = ValueOutcome::Differ;
  document.text_.outcome_ = TextOutcome::Changed;
  EXPECT_EQ("roundtrip values text", marked(document));
}

// A check that never finished shows in its own place, not under the parse
// that read the value correctly.
TEST(DeviationPlacesTest, AChecksCrashOrTimeOutIsPlacedInThatCheck) {
  DocumentResult values = judged(Expectation::Accept, A, A);
  values.values_.outcome_ = ValueOutcome::Crashed;
  EXPECT_EQ("values", marked(values));
  values.values_.outcome_ = ValueOutcome::TimedOut;
  EXPECT_EQ("values", marked(values));
  DocumentResult text = judged(Expectation::Accept, A, A);
  text.text_.outcome_ = TextOutcome::Crashed;
  EXPECT_EQ("text", marked(text));
  text.text_.outcome_ = TextOutcome::TimedOut;
  EXPECT_EQ("text", marked(text));
}

// Outcomes a document not read holds (the defaults it starts with) never
// ran: rejected, though y_ asks for accepted, is no deviation.
TEST(DeviationPlacesTest, ADocumentNotReadHasNone) {
  const DocumentResult unread = fixture::runWithNotRead().documents_.back();
  EXPECT_EQ("", marked(unread));
  EXPECT_EQ(unread.outcomes_.size(),
            conformance::placeDeviations(unread).underProfile_.size());
}

} // namespace
