// Each built peer on small documents, against what it was measured to do
// (docs/peers.md): accepted or not, the value and its number forms,
// duplicate names, NUL bytes, invalid UTF-8, lone surrogates, huge numbers
// and depth. A peer that is not built is skipped, and knownPeers() must say
// so.
#include "peer_values.h"
#include "checks/rfc8259_grammar.h"
#include "checks/text_traits.h"
#include "model/consensus.h"
#include "peers/peer.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace conformance {
namespace {

using namespace std::string_literals;

constexpr std::array<const char*, 6> kPeerOrder = {
    "rapidjson", "nlohmann", "json-c", "yajl", "jansson", "cjson"};

TEST(KnownPeersTest, ListsEveryPeerInReportOrderAndMakesTheBuiltOnes) {
  const auto& peers = knownPeers();
  ASSERT_EQ(peers.size(), kPeerOrder.size());
  for (std::size_t i = 0; i < peers.size(); ++i) {
    EXPECT_STREQ(peers[i].name_, kPeerOrder[i]);
    const auto peer = makePeer(peers[i].name_);
    EXPECT_EQ(peer != nullptr, peers[i].built_) << peers[i].name_;
    if (peer) {
      EXPECT_STREQ(peer->name(), peers[i].name_);
      EXPECT_FALSE(peer->version().empty());
    }
  }
  EXPECT_EQ(makePeer("jsoncpp"), nullptr);
  EXPECT_EQ(makePeer("simdjson"), nullptr);
  EXPECT_EQ(makePeer(""), nullptr);
}

TEST(KnownPeersTest, DuplicateNamesAsDocumented) {
  const std::array<DuplicateNames, 6> expected = {
      DuplicateNames::KeepsAll,  DuplicateNames::KeepsLast,
      DuplicateNames::KeepsLast, DuplicateNames::KeepsAll,
      DuplicateNames::KeepsLast, DuplicateNames::KeepsAll};
  for (std::size_t i = 0; i < kPeerOrder.size(); ++i)
    if (const auto peer = makePeer(kPeerOrder[i])) {
      EXPECT_EQ(peer->duplicateNames(), expected[i]) << kPeerOrder[i];
    }
}

constexpr char R[] = "rejected";

struct Case {
  std::string document;
  // What each peer reads, in kPeerOrder: its value's notation, or R.
  std::array<const char*, 6> read;
};

const Case kCases[] = {
    // rapidjson, nlohmann, json-c, yajl, jansson, cjson
    // Scalars at the top: jansson takes them only with JSON_DECODE_ANY.
    {"1", {"i:1", "i:1", "i:1", "i:1", R, "d:1"}},
    // json-c's null is a null pointer, at the top too.
    {"null", {"null", "null", "null", "null", R, "null"}},
    {"[1,-1,1.0,-0,-0.0,0.1]",
     {"[i:1,i:-1,d:1,i:0,d:-0,d:0.1]", "[i:1,i:-1,d:1,i:0,d:-0,d:0.1]",
      "[i:1,i:-1,d:1,i:0,d:-0,d:0.1]", "[i:1,i:-1,d:1,i:0,d:-0,d:0.1]",
      "[i:1,i:-1,d:1,i:0,d:-0,d:0.1]", "[d:1,d:-1,d:1,d:-0,d:-0,d:0.1]"}},
    // 2^63, 2^64, below -2^63, past a double, below a double.
    {"[9223372036854775808]",
     {"[i:9223372036854775808]", "[i:9223372036854775808]",
      "[i:9223372036854775808]", R, R, "[d:9223372036854775808]"}},
    {"[18446744073709551616]",
     {"[d:18446744073709551616]", "[d:18446744073709551616]",
      "[i:18446744073709551615]", R, R, "[d:18446744073709551616]"}},
    {"[-9223372036854775809]",
     {"[d:-9223372036854775808]", "[d:-9223372036854775808]",
      "[i:-9223372036854775808]", R, R, "[d:-9223372036854775808]"}},
    {"[1e400]", {R, R, "[d:inf]", R, R, "[d:inf]"}},
    {"[1e-400]", {"[d:0]", "[d:0]", "[d:0]", "[d:0]", "[d:0]", "[d:0]"}},
    // 71 digits: rapidjson's default (not full precision) rounds otherwise.
    {"[12345678901234567890123456789012345678901234567890123456789012345678901]",
     {"[d:1.2345678901234571e+70]", "[d:1.2345678901234568e+70]",
      "[i:18446744073709551615]", R, R, "[d:1.2345678901234568e+70]"}},
    {"[NaN]", {R, R, "[d:nan]", R, R, R}},
    {"[01]", {R, R, R, R, R, "[d:1]"}},
    // Duplicate names, and the order members are held in.
    {R"({"a":1,"a":2})",
     {R"({"a":i:1,"a":i:2})", R"({"a":i:2})", R"({"a":i:2})",
      R"({"a":i:1,"a":i:2})", R"({"a":i:2})", R"({"a":d:1,"a":d:2})"}},
    {R"({"b":1,"a":2,"b":3})",
     {R"({"b":i:1,"a":i:2,"b":i:3})", R"({"a":i:2,"b":i:3})",
      R"({"b":i:3,"a":i:2})", R"({"b":i:1,"a":i:2,"b":i:3})",
      R"({"b":i:3,"a":i:2})", R"({"b":d:1,"a":d:2,"b":d:3})"}},
    // Bytes after the value.
    {"[1]x", {R, R, R, R, R, "[d:1]"}},
    {"[1] \n", {"[i:1]", "[i:1]", "[i:1]", "[i:1]", "[i:1]", "[d:1]"}},
    {"[1]/**/", {R, R, R, R, R, "[d:1]"}},
    {"[1,]", {R, R, R, R, R, R}},
    {"", {R, R, R, R, R, R}},
    {" ", {R, R, R, R, R, R}},
    // NUL bytes: raw after the value, raw in a string, escaped.
    {"[1]\0"s, {"[i:1]", "[i:1]", R, R, R, "[d:1]"}},
    {"[\"a\0b\"]"s, {R, R, R, R, R, "[\"a\"]"}},
    {R"(["a\u0000b"])",
     {R"(["a\x00b"])", R"(["a\x00b"])", R"(["a\x00b"])", R"(["a\x00b"])", R,
      R"(["a"])"}},
    {R"({"a\u0000b":1})",
     {R"({"a\x00b":i:1})", R"({"a\x00b":i:1})", R"({"a":i:1})",
      R"({"a\x00b":i:1})", R, R"({"a":d:1})"}},
    // Invalid UTF-8 and lone surrogates.
    {"[\"\xff\"]", {R"(["\xFF"])", R, R"(["\xFF"])", R, R, R"(["\xFF"])"}},
    // An overlong form: yajl's check of UTF-8 lets it through.
    {"[\"\xc0\xaf\"]",
     {R"(["\xC0\xAF"])", R, R"(["\xC0\xAF"])", R"(["\xC0\xAF"])", R,
      R"(["\xC0\xAF"])"}},
    {R"(["\ud800"])", {R, R, R"(["\xEF\xBF\xBD"])", R"(["?"])", R, R}},
    {R"(["\udc00"])",
     {R"(["\xED\xB0\x80"])", R, R"(["\xEF\xBF\xBD"])", R"(["\xED\xB0\x80"])",
      R, R}},
    {R"(["\ud83d\ude00"])",
     {R"(["\xF0\x9F\x98\x80"])", R"(["\xF0\x9F\x98\x80"])",
      R"(["\xF0\x9F\x98\x80"])", R"(["\xF0\x9F\x98\x80"])",
      R"(["\xF0\x9F\x98\x80"])", R"(["\xF0\x9F\x98\x80"])"}},
    // Depth: json-c's tokener stops past 32, cJSON past 1000, jansson
    // past 2048.
    {std::string(32, '[') + std::string(32, ']'),
     {"ok", "ok", "ok", "ok", "ok", "ok"}},
    {std::string(33, '[') + std::string(33, ']'),
     {"ok", "ok", R, "ok", "ok", "ok"}},
    {std::string(1001, '[') + std::string(1001, ']'),
     {"ok", "ok", R, "ok", "ok", R}},
    {std::string(2049, '[') + std::string(2049, ']'),
     {"ok", "ok", R, "ok", R, R}},
};

std::string readBy(Peer& peer, const std::string& document, bool valueShown) {
  const PeerParse parse = peer.parse(document);
  if (!parse.accepted_) {
    EXPECT_FALSE(parse.error_.empty()) << peer.name() << " says nothing";
    return R;
  }
  EXPECT_TRUE(parse.error_.empty());
  return valueShown ? notation(parse.value_) : "ok";
}

TEST(PeerReadingTest, EachPeerReadsAsMeasured) {
  for (const Case& c : kCases) {
    for (std::size_t i = 0; i < kPeerOrder.size(); ++i) {
      const auto peer = makePeer(kPeerOrder[i]);
      if (!peer) continue;
      const std::string expected = c.read[i];
      EXPECT_EQ(readBy(*peer, c.document, expected != "ok"), expected)
          << kPeerOrder[i] << " on " << quoted(c.document.substr(0, 80));
    }
  }
}

// The traits a peer kind names a peer's refusal by (peerRefusedTrait): on
// every JSON text of the table and a few more, a peer refuses the text
// exactly when one of its traits is named.
TEST(PeerReadingTest, TheTraitsNamedAreTheOnesEachPeerRefuses) {
  std::vector<std::string> texts = {
      "[" + std::string(309, '1') + "e-300]", "[1" + std::string(300, '0') + ".5]",
      "[0e1000]", "[0.1e309]", "[9e308]", "\"x\"", "null",
      // Depth: json-c and jansson count a scalar in the deepest array.
      std::string(32, '[') + "1" + std::string(32, ']'),
      std::string(31, '[') + "1" + std::string(31, ']'),
      std::string(1000, '[') + "1" + std::string(1000, ']'),
      std::string(2048, '[') + "1" + std::string(2048, ']'),
      std::string(2047, '[') + "1" + std::string(2047, ']'),
      // yajl reads -2^63 as an overflow: no trait names it.
      "[-9223372036854775807]"};
  for (const Case& c : kCases) texts.push_back(c.document);
  for (const std::string& text : texts) {
    if (!isJsonText(text.data(), text.size())) continue;
    const std::string traits = textTraits(text.data(), text.size());
    for (const char* name : kPeerOrder) {
      const auto peer = makePeer(name);
      if (!peer) continue;
      const bool named = !peerRefusedTrait(name, traits).empty();
      EXPECT_EQ(!peer->parse(text).accepted_, named)
          << name << " on " << quoted(text.substr(0, 80)) << " (" << traits << ")";
    }
  }
}

TEST(PeerReadingTest, AnAdapterReadsTheSameAgain) {
  // Tokeners, handles and cJSON's error pointer are not left in a state
  // that changes the next document.
  for (const char* name : kPeerOrder) {
    const auto peer = makePeer(name);
    if (!peer) continue;
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(readBy(*peer, "[1", true), R) << name;
      EXPECT_EQ(readBy(*peer, R"({"k":[true,false,null]})", true),
                R"({"k":[true,false,null]})")
          << name;
    }
  }
}

// Depth of the tree as made: a cut array counts as one more level.
std::size_t madeDepth(const PeerValue& value, bool& cut) {
  std::size_t depth = 0;
  const PeerValue* at = &value;
  while (true) {
    ++depth;
    if (at->cut_) {
      cut = true;
      return depth;
    }
    if (at->type_ == ValueType::Array && !at->elements_.empty())
      at = &at->elements_.front();
    else if (at->type_ == ValueType::Object && !at->members_.empty())
      at = &at->members_.front().second;
    else
      return depth;
  }
}

// Runs work on a thread with a large stack: rapidjson's parser recurses
// once per level, with no limit, and what is tested here is our part.
void onLargeStack(const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t(1) << 30), 0);
  pthread_t thread;
  auto run = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run,
                           const_cast<std::function<void()>*>(&work)),
            0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(PeerReadingTest, DeepDocumentsAreCutAtTheModelsDepth) {
  const std::size_t depth = 100000;
  const std::string arrays = std::string(depth, '[') + std::string(depth, ']');
  std::string objects;
  const std::string* documents[] = {&arrays, &objects};
  for (std::size_t i = 0; i < depth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(depth, '}');
  for (const char* name : kPeerOrder) {
    const auto peer = makePeer(name);
    if (!peer) continue;
    for (const std::string* document : documents) {
      onLargeStack([&] {
        const PeerParse parse = peer->parse(*document);
        // Peers with a depth limit refuse; the others give a tree whose
        // deepest level made is a cut one, at the model's depth.
        if (!parse.accepted_) {
          EXPECT_NE(std::string(name), "nlohmann");
          EXPECT_NE(std::string(name), "yajl");
          EXPECT_NE(std::string(name), "rapidjson");
          return;
        }
        bool cut = false;
        EXPECT_EQ(madeDepth(parse.value_, cut), kMaxPeerValueDepth + 1) << name;
        EXPECT_TRUE(cut) << name;
      });
    }
  }
}

} // namespace
} // namespace conformance
