// The consensus and the peer kinds, judged from outcomes alone: a table of
// documents as workers measure them.
#include "model/consensus.h"

#include <gtest/gtest.h>

#include "model/kind.h"
#include "model/verdict.h"

#include <string>
#include <vector>

namespace conformance {
namespace {

// A peer's reading: 'a' accepted (with a digest), 'r' rejected, 'c'
// crashed, 't' timed out.
struct PeerReading {
  char outcome;
  std::uint64_t digest = 0;
};

struct Case {
  const char* name;
  const char* file;            // its prefix sets the expectation
  Outcome library;             // the judged profile's outcome
  std::uint64_t libraryDigest;
  ReferenceOutcome reference;
  std::uint64_t referenceDigest;
  std::vector<PeerReading> peers;
  Majority verdict;
  std::uint32_t sameValue;
  bool valueTie;
  std::uint32_t withLibrary;
  std::uint32_t withReference;
  const char* text;            // a part of consensusText
};

DocumentResult documentOf(const Case& row) {
  DocumentResult result;
  result.file_ = row.file;
  const std::string name = row.file;
  result.expectedByName_ = name.compare(0, 2, "y_") == 0 || name.compare(0, 2, "n_") == 0;
  result.expected_ = name.compare(0, 2, "n_") == 0 ? Expectation::Reject : Expectation::Accept;
  result.outcomes_.resize(1);
  result.outcomes_[0].profile_ = kJudgedProfile;
  result.outcomes_[0].outcome_ = row.library;
  result.outcomes_[0].detail_ = "* Line 1, Column 2\n  Syntax error: value, object or array expected.\n";
  result.libraryDigest_ = row.libraryDigest;
  result.reference_.outcome_ = row.reference;
  result.referenceDigest_ = row.referenceDigest;
  for (std::size_t i = 0; i < row.peers.size(); ++i) {
    PeerRun run;
    run.peer_ = "p" + std::to_string(i);
    switch (row.peers[i].outcome) {
    case 'a': run.outcome_ = PeerOutcome::Accepted; break;
    case 'c': run.outcome_ = PeerOutcome::Crashed; run.detail_ = "SIGSEGV"; break;
    case 't': run.outcome_ = PeerOutcome::TimedOut; break;
    default: run.outcome_ = PeerOutcome::Rejected; run.detail_ = "bad at offset 12"; break;
    }
    run.valueDigest_ = row.peers[i].digest;
    if (run.outcome_ == PeerOutcome::Accepted && row.library == Outcome::Accepted &&
        run.valueDigest_ != row.libraryDigest)
      run.difference_ = "number: other value";
    result.peers_.push_back(run);
  }
  return result;
}

const Case kCases[] = {
    {"all alike", "y_a.json", Outcome::Accepted, 7, ReferenceOutcome::Accepted, 7,
     {{'a', 7}, {'a', 7}}, Majority::Accept, 4, false, 0, 0,
     "4 of 4 parsers accept; 4 of 4 read one value (jsoncpp's)"},
    {"the reference is alone", "doc.json", Outcome::Accepted, 7, ReferenceOutcome::Rejected, 0,
     {{'a', 7}, {'a', 7}, {'a', 7}}, Majority::Accept, 4, false, 3, 0,
     "3 peer(s) side with jsoncpp, 0 with the reference: the reference is alone"},
    {"the reference has company", "doc.json", Outcome::Accepted, 7,
     ReferenceOutcome::Rejected, 0, {{'a', 7}, {'a', 7}, {'r'}}, Majority::Accept, 3, false, 2,
     1, "2 peer(s) side with jsoncpp, 1 with the reference: the consensus sides with jsoncpp"},
    {"the reference's side", "doc.json", Outcome::Accepted, 7, ReferenceOutcome::Accepted, 8,
     {{'a', 8}, {'a', 8}, {'a', 7}}, Majority::Accept, 3, false, 1, 2,
     "1 peer(s) side with jsoncpp, 2 with the reference"},
    {"a tie of verdicts", "y_a.json", Outcome::Rejected, 0, ReferenceOutcome::Accepted, 5,
     {{'r'}, {'a', 5}, {'r'}, {'a', 5}}, Majority::Tie, 3, false, 2, 2,
     "a tie: 3 parsers accept, 3 reject"},
    {"a tie of values", "y_a.json", Outcome::Accepted, 1, ReferenceOutcome::Accepted, 2,
     {{'a', 1}, {'a', 2}}, Majority::Accept, 2, true, 1, 1, "their values tie, 2 alike"},
    // A crash or a hang is no verdict: it counts on neither side.
    {"ends count nowhere", "n_a.json", Outcome::Rejected, 0, ReferenceOutcome::Limit, 0,
     {{'c'}, {'t'}, {'r'}}, Majority::Reject, 0, false, 0, 0, "3 of 3 parsers reject"},
};

TEST(ConsensusTest, CountsTheParsersVerdictsAndValues) {
  for (const Case& row : kCases) {
    DocumentResult result = documentOf(row);
    judgeDocument(result);
    const Consensus& consensus = result.consensus_;
    EXPECT_EQ(consensus.verdict_, row.verdict) << row.name;
    EXPECT_EQ(consensus.sameValue_, row.sameValue) << row.name;
    EXPECT_EQ(consensus.valueTie_, row.valueTie) << row.name;
    EXPECT_EQ(consensus.withLibrary_, row.withLibrary) << row.name;
    EXPECT_EQ(consensus.withReference_, row.withReference) << row.name;
    EXPECT_NE(consensusText(result).find(row.text), std::string::npos)
        << row.name << ": " << consensusText(result);
  }
}

// What a peer reads differently becomes its kind; peers never make the
// library deviate.
TEST(ConsensusTest, PeerKindsSayWhatThePeerReadsDifferently) {
  const Case& accepted = kCases[3];  // jsoncpp 7, peers 8, 8, 7
  DocumentResult result = documentOf(accepted);
  result.peers_[2].outcome_ = PeerOutcome::Crashed;
  result.peers_[2].detail_ = "SIGABRT";
  judgeDocument(result);
  EXPECT_EQ(result.peers_[0].kind_, "peer p0: value: number: other value");
  EXPECT_EQ(result.peers_[2].kind_, "peer p2: crashed: SIGABRT");
  EXPECT_FALSE(result.deviates_);
}

// A refusal or an acceptance names the document, not the peer's message:
// the rule it breaks, a JSON text's traits, or else a message without its
// places.
TEST(ConsensusTest, PeerKindsNameTheDocument) {
  const char* nlohmann =
      "[json.exception.parse_error.101] parse error at line 1, column 14: syntax error while "
      "parsing value - invalid string: surrogate U+D800..U+DBFF must be followed by "
      "U+DC00..U+DFFF; last read: '\"\\ud800\\u0041'";
  const struct {
    const char* name;
    const char* peer;
    Outcome library;
    ReferenceOutcome reference;
    const char* rule;
    const char* traits;
    PeerOutcome outcome;
    const char* detail;
    const char* kind;
  } cases[] = {
      {"rejects what breaks a rule", "p", Outcome::Accepted, ReferenceOutcome::Rejected,
       "number: leading zero", "", PeerOutcome::Rejected, "bad at offset 2",
       "peer p: rejects: number: leading zero"},
      {"accepts what breaks a rule", "p", Outcome::Rejected, ReferenceOutcome::Rejected,
       "text after the value", "", PeerOutcome::Accepted, "", "peer p: accepts: text after the value"},
      {"rejects a trait it refuses", "jansson", Outcome::Accepted, ReferenceOutcome::Accepted,
       "", "scalar at the top, integer over 2^63-1", PeerOutcome::Rejected,
       "'[' or '{' expected near '1' (position 1)",
       "peer jansson: rejects: JSON text: scalar at the top"},
      {"the trait it refuses, not the first", "yajl", Outcome::Accepted,
       ReferenceOutcome::Accepted, "", "scalar at the top, integer over 2^63-1",
       PeerOutcome::Rejected, "parse error: integer overflow",
       "peer yajl: rejects: JSON text: integer over 2^63-1"},
      {"its depth limit", "json-c", Outcome::Accepted, ReferenceOutcome::Accepted, "",
       "nesting: 40 levels, value depth: 41", PeerOutcome::Rejected,
       "nesting too deep (offset 32)",
       "peer json-c: rejects: JSON text: nesting over 32 levels"},
      {"a trait of another peer's", "json-c", Outcome::Accepted, ReferenceOutcome::Accepted,
       "", "scalar at the top", PeerOutcome::Rejected, "unexpected character (offset 0)",
       "peer json-c: rejects: JSON text: unexpected character (offset N)"},
      {"accepts a text's trait", "p", Outcome::Rejected, ReferenceOutcome::Limit, "",
       "U+0000 escaped, number beyond a double", PeerOutcome::Accepted, "",
       "peer p: accepts: JSON text: number beyond a double"},
      // Places made N; the message's own numbers (its code, U+D800) kept.
      {"a message without its places", "p", Outcome::Accepted, ReferenceOutcome::Accepted, "", "",
       PeerOutcome::Rejected, nlohmann,
       "peer p: rejects: JSON text: [json.exception.parse_error.101] parse error at line N, "
       "column N: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF "
       "must be followed by U+DC00..U+DFFF; last read: '...'"},
      {"bytes no key holds", "p", Outcome::Accepted, ReferenceOutcome::Accepted, "", "",
       PeerOutcome::Rejected, "bad \x01 0x1f at offset 12, line 3 (position 40)",
       "peer p: rejects: JSON text: bad ? 0x1f at offset N, line N (position N)"},
      {"jsoncpp's message", "p", Outcome::Rejected, ReferenceOutcome::Accepted, "", "",
       PeerOutcome::Accepted, "",
       "peer p: accepts: JSON text: jsoncpp: Syntax error: value, object or array expected."},
      {"no reference: the message alone", "p", Outcome::Accepted, ReferenceOutcome::NotRun, "", "",
       PeerOutcome::Rejected, "bad at offset 2", "peer p: rejects: bad at offset N"},
      {"threw", "p", Outcome::Accepted, ReferenceOutcome::Accepted, "", "", PeerOutcome::Threw,
       "stoi at position 7", "peer p: threw: stoi at position N"},
      {"alike", "p", Outcome::Rejected, ReferenceOutcome::Rejected, "comment", "",
       PeerOutcome::Rejected, "no", ""},
  };
  for (const auto& row : cases) {
    DocumentResult result;
    result.file_ = "doc.json";
    result.outcomes_.resize(1);
    result.outcomes_[0].profile_ = kJudgedProfile;
    result.outcomes_[0].outcome_ = row.library;
    result.outcomes_[0].detail_ = "* Line 1, Column 2\n  Syntax error: value, object or array expected.\n";
    result.reference_.outcome_ = row.reference;
    result.grammarRule_ = row.rule;
    result.textTraits_ = row.traits;
    PeerRun run;
    run.peer_ = row.peer;
    run.outcome_ = row.outcome;
    run.detail_ = row.detail;
    EXPECT_EQ(peerKind(result, run), row.kind) << row.name;
    std::string why;
    if (*row.kind != '\0') {
      EXPECT_TRUE(isKindKey(row.kind, why)) << row.name << ": " << why;
    }
  }
}

} // namespace
} // namespace conformance
