// Deviation kinds from plain results: one key per fault, whatever the
// document.
#include "model/kind.h"
#include "model/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conformance {
namespace {

// Only the rfc8259 outcome varies; strict stays Rejected, which adds nothing to a kind even in
// rows that expect Accept. kind_ is left unset for judgeDocument to fill, and rows overwrite other
// fields after the call.
DocumentResult judged(Expectation expected, Outcome rfc8259, const std::string& detail = "") {
  DocumentResult result;
  result.file_ = "x.json";
  result.expected_ = expected;
  result.outcomes_ = {{"rfc8259", rfc8259, detail}, {"strict", Outcome::Rejected, ""}};
  result.reference_.outcome_ = ReferenceOutcome::Rejected;
  return result;
}

// The input and the key it must get: judgeDocument writes result.kind_, which is then compared
// with kind.
struct KindCase {
  const char* what;
  DocumentResult result;
  std::string kind;
};

// Some rows start as copies of earlier results, so a change to leadingZero, overCap or text
// reaches the rows derived from it. push_back copies too, so later edits leave stored rows alone.
std::vector<KindCase> cases() {
  std::vector<KindCase> all;
  DocumentResult leadingZero = judged(Expectation::Reject, Outcome::Accepted);
  leadingZero.grammarRule_ = "number: leading zero";
  all.push_back({"accepted", leadingZero, "accepted: number: leading zero"});

  // Two faults in one document give one key, joined by " + ", with the round trip's part marked
  // "writer: ".
  DocumentResult rewritten = leadingZero;
  rewritten.grammarRule_ = "string: invalid UTF-8 (overlong form)";
  rewritten.roundTrip_.outcome_ = RoundTripOutcome::Changed;
  rewritten.roundTrip_.change_ = "string: invalid UTF-8 rewritten";
  all.push_back({"accepted and rewritten", rewritten,
                 "accepted: string: invalid UTF-8 (overlong form) + writer: string: "
                 "invalid UTF-8 rewritten"});

  // Positions and quoted text are not part of the kind.
  all.push_back({"rejected",
                 judged(Expectation::Accept, Outcome::Rejected,
                        "* Line 1, Column 2\n  '1e400' is not a number.\n"),
                 "rejected: '...' is not a number."});
  // Another line, column and number than the row above, and a trailing "See Line" sentence, yet
  // the same key: both documents count as one fault.
  all.push_back({"rejected elsewhere",
                 judged(Expectation::Accept, Outcome::Rejected,
                        "* Line 7, Column 40\n  '-9e999' is not a number.\n"
                        "See Line 7, Column 41 for detail.\n"),
                 "rejected: '...' is not a number."});
  // Throwing is a deviation even where the document may be either accepted or rejected.
  all.push_back({"threw", judged(Expectation::Either, Outcome::Threw, "Exceeded stackLimit."),
                 "threw: Exceeded stackLimit."});

  // A crash key ends with the names of the outcomes that crashed, comma-separated in list order,
  // so strict has to crash here too.
  DocumentResult crashed = judged(Expectation::Either, Outcome::Crashed, "SIGSEGV");
  crashed.outcomes_[1] = {"strict", Outcome::Crashed, "SIGSEGV"};
  all.push_back({"crashed under two", crashed, "crashed: SIGSEGV (rfc8259,strict)"});
  DocumentResult crashedOnce = judged(Expectation::Either, Outcome::Crashed, "SIGSEGV");
  all.push_back({"crashed under one", crashedOnce, "crashed: SIGSEGV (rfc8259)"});
  // The cap is the worker pool's measurement, not a message's words.
  DocumentResult overCap =
      judged(Expectation::Either, Outcome::Crashed, "exceeded the memory limit of 64 MiB");
  overCap.outcomes_[0].overMemoryCap_ = true;
  all.push_back({"over the cap", overCap, "over the memory cap (rfc8259)"});
  // With overMemoryCap_ still set, new wording in detail_ must leave the key unchanged.
  DocumentResult overCapReworded = overCap;
  overCapReworded.outcomes_[0].detail_ = "any words";
  all.push_back({"over the cap, reworded", overCapReworded, "over the memory cap (rfc8259)"});
  // The reverse: the cap's own words without the flag stay an ordinary crash, with the detail kept
  // in the key.
  all.push_back({"a crash saying so is no cap",
                 judged(Expectation::Either, Outcome::Crashed,
                        "exceeded the memory limit of 64 MiB"),
                 "crashed: exceeded the memory limit of 64 MiB (rfc8259)"});
  // Here parsing succeeds and the round trip hits the cap, so the key names the writer instead of
  // rfc8259.
  DocumentResult writerOverCap = judged(Expectation::Accept, Outcome::Accepted);
  writerOverCap.roundTrip_.outcome_ = RoundTripOutcome::Crashed;
  writerOverCap.roundTrip_.overMemoryCap_ = true;
  all.push_back({"writer over the cap", writerOverCap, "over the memory cap (writer)"});
  // The detail "5 s" stays out of the key, unlike a crash's signal name.
  all.push_back({"timed out", judged(Expectation::Either, Outcome::TimedOut, "5 s"),
                 "timed out (rfc8259)"});

  DocumentResult values = judged(Expectation::Accept, Outcome::Accepted);
  values.values_.outcome_ = ValueOutcome::Differ;
  values.values_.difference_ = "number: other real";
  all.push_back({"value", values, "value: number: other real"});

  // The key is built from change_; the texts themselves, [0.30] read and [0.3] written, do not
  // appear in it.
  DocumentResult text = judged(Expectation::Accept, Outcome::Accepted);
  text.head_ = "[0.30]";
  text.text_.outcome_ = TextOutcome::Changed;
  text.text_.written_ = "[0.3]";
  text.text_.change_ = "number: other form, same value";
  all.push_back({"text", text, "text changed: number: other form, same value"});
  // Results from before the change was measured.
  DocumentResult unmeasured = text;
  // An empty change_ must give "not measured", not a key that stops after "text changed: ".
  unmeasured.text_.change_.clear();
  all.push_back({"text unmeasured", unmeasured, "text changed: not measured"});
  return all;
}

// Rows are taken by non-const reference because judgeDocument fills them in place. Each key must
// also pass isKindKey, so a new form of key has to be one it recognizes.
TEST(DeviationKindTest, EachFaultHasItsKey) {
  for (KindCase& row : cases()) {
    judgeDocument(row.result);
    EXPECT_EQ(row.result.kind_, row.kind) << row.what;
    std::string why;
    EXPECT_TRUE(isKindKey(row.result.kind_, why)) << row.what << ": " << why;
  }
}

// The library's one-character punctuation tokens stay as they are; the
// document's own text, of any length, becomes '...', wherever it stands.
TEST(DeviationKindTest, MessageKindKeepsOneCharacterQuotes) {
  // Length alone does not decide: ',' and '{' stay, while 'a', '7' and the empty '' become '...'.
  // A quote that never closes is left as it is, and an empty message still gets words, so a key
  // has something after its prefix.
  const struct {
    const char* message;
    const char* kind;
  } rows[] = {
      {"* Line 1, Column 4\n  Missing ',' or ']' in array declaration\n",
       "Missing ',' or ']' in array declaration"},
      {"Missing ',' or '}' in object declaration", "Missing ',' or '}' in object declaration"},
      {"Missing ':' after object member name", "Missing ':' after object member name"},
      {"'1e400' is not a number.", "'...' is not a number."},
      {"'a' then 'bc' then 'd'", "'...' then '...' then '...'"},
      {"'x' and \"name\" and ''", "'...' and \"...\" and '...'"},
      {"Duplicate key: 'a'", "Duplicate key: '...'"},
      {"Duplicate key: 'ab'", "Duplicate key: '...'"},
      {"Duplicate key: '7'", "Duplicate key: '...'"},
      {"Duplicate key: ''", "Duplicate key: '...'"},
      {"'-' then '{' then '\"'", "'-' then '{' then '\"'"},
      {"an unclosed ' quote", "an unclosed ' quote"},
      {"", "no message"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(messageKind(row.message), row.kind) << row.message;
}

// An empty kind_ is how a result says that nothing deviated.
TEST(DeviationKindTest, AConformingDocumentHasNone) {
  DocumentResult result = judged(Expectation::Reject, Outcome::Rejected);
  judgeDocument(result);
  EXPECT_EQ(result.kind_, "");
}

// kind_ is set by hand, since kindFileName is called here without judgeDocument. Each run of colon
// and space becomes one hyphen, so "accepted: number" turns into "accepted-number".
TEST(DeviationKindTest, FileNamesRerunWithTheSameExpectation) {
  DocumentResult result = judged(Expectation::Reject, Outcome::Accepted);
  result.kind_ = "accepted: number: leading zero";
  EXPECT_EQ(kindFileName(result), "n_accepted-number-leading-zero.json");
  result.expected_ = Expectation::Accept;
  EXPECT_EQ(kindFileName(result), "y_accepted-number-leading-zero.json");
  // A changed text takes precedence over the expectation: expected_ is still Accept, but the
  // prefix goes from y_ to r_.
  result.text_.outcome_ = TextOutcome::Changed;
  EXPECT_EQ(kindFileName(result), "r_accepted-number-leading-zero.json");
}

} // namespace
} // namespace conformance
