// The consensus digest against the peers' own valueDigest: on every pair
// of the table both say alike or both say apart, and as the table does.
#include "checks/consensus_digest.h"

#include <gtest/gtest.h>

#include "peers/peer_comparison.h"

#include <string>
#include <utility>
#include <vector>

namespace conformance {
namespace {

PeerValue number(NumberForm form, const std::string& text) {
  PeerValue value;
  value.type_ = ValueType::Number;
  value.numberForm_ = form;
  value.text_ = text;
  return value;
}

PeerValue string(const std::string& bytes) {
  PeerValue value;
  value.type_ = ValueType::String;
  value.text_ = bytes;
  return value;
}

PeerValue object(std::vector<std::pair<std::string, PeerValue>> members) {
  PeerValue value;
  value.type_ = ValueType::Object;
  value.members_ = std::move(members);
  return value;
}

const NumberForm I = NumberForm::Integer, D = NumberForm::Double, B = NumberForm::BigText;

struct Pair {
  const char* what;
  PeerValue a;
  DuplicateNames aNames;
  PeerValue b;
  DuplicateNames bNames;
  bool alike;
};

TEST(ConsensusDigestTest, EqualValuesAloneDigestAlike) {
  const DuplicateNames F = DuplicateNames::KeepsFirst, L = DuplicateNames::KeepsLast,
                       A = DuplicateNames::KeepsAll;
  const PeerValue one = number(I, "1"), two = number(I, "2");
  const Pair pairs[] = {
      {"integer and double", number(I, "100"), F, number(D, "100"), F, true},
      {"integer and text", number(I, "100"), F, number(B, "1e2"), F, true},
      {"integer and text with a point", number(I, "100"), F, number(B, "100.0"), F, true},
      {"a double held exactly by a text", number(D, "0.5"), F, number(B, "0.5"), F, true},
      {"a double near a text", number(D, "0.1"), F, number(B, "0.1"), F, false},
      {"minus zero and zero", number(D, "-0"), F, number(I, "0"), F, false},
      {"minus zero twice", number(D, "-0"), F, number(D, "-0"), F, true},
      {"2^64 as integer and double", number(I, "18446744073709551616"), F,
       number(D, "1.8446744073709552e+19"), F, true},
      {"2^53 + 1 and its double", number(I, "9007199254740993"), F,
       number(D, "9007199254740992"), F, false},
      {"-2^63", number(I, "-9223372036854775808"), F, number(D, "-9.223372036854776e+18"), F,
       true},
      {"a double past 2^64 and its digits", number(D, "-1e+300"), F,
       number(B, "-1000000000000000052504760255204420248704468581108159154915854115511802457988"
                 "908195786371375080447864043704443832883878176942523235360430575644792184786"
                 "706982848387200926575803737830233794788090059368953234970799945081119038967"
                 "640880074652742780142494579258788820056842838115669472196386865459400540160"),
       F, true},
      {"two doubles", number(D, "1.5"), F, number(D, "1.25"), F, false},
      {"an overflow and an integer", number(NumberForm::Overflow, "1e999"), F,
       number(I, "1"), F, false},
      {"bytes after a zero byte", string(std::string("a\0b", 3)), F, string("a"), F, false},
      {"the last of a repeated name", object({{"a", one}, {"a", two}}), L, object({{"a", two}}),
       F, true},
      {"the first of a repeated name", object({{"a", one}, {"a", two}}), F,
       object({{"a", one}}), F, true},
      {"all of a repeated name, found first", object({{"a", one}, {"a", two}}), A,
       object({{"a", one}}), F, true},
      {"the first against the last", object({{"a", one}, {"a", two}}), F,
       object({{"a", one}, {"a", two}}), L, false},
      {"members in another order", object({{"b", one}, {"a", two}}), F,
       object({{"a", two}, {"b", one}}), L, true},
  };
  for (const Pair& pair : pairs) {
    const bool consensus =
        consensusDigest(pair.a, pair.aNames) == consensusDigest(pair.b, pair.bNames);
    const bool peers = valueDigest(pair.a, pair.aNames) == valueDigest(pair.b, pair.bNames);
    EXPECT_EQ(consensus, pair.alike) << pair.what;
    EXPECT_EQ(peers, pair.alike) << pair.what << " (valueDigest)";
  }
}

} // namespace
} // namespace conformance
