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

  DocumentResult rejected = documentOf(kCases[4]);  // jsoncpp rejects a y_ file
  rejected.grammarRule_.clear();
  judgeDocument(rejected);
  EXPECT_EQ(rejected.peers_[0].kind_, "");  // it rejects too
  EXPECT_EQ(rejected.peers_[1].kind_,
            "peer p1: accepts: jsoncpp: Syntax error: value, object or array expected.");
  DocumentResult refused = documentOf(kCases[0]);
  refused.peers_[1].outcome_ = PeerOutcome::Rejected;
  refused.peers_[1].detail_ = "bad \x01 at offset 12, line 3";
  judgeDocument(refused);
  // Numbers made N and bytes no key holds made '?': one kind per message.
  EXPECT_EQ(refused.peers_[1].kind_, "peer p1: rejects: bad ? at offset N, line N");
  std::string why;
  for (const PeerRun& run : refused.peers_) {
    if (!run.kind_.empty()) {
      EXPECT_TRUE(isKindKey(run.kind_, why)) << run.kind_ << ": " << why;
    }
  }
}

} // namespace
} // namespace conformance
