// --shard's K/N parsed, and which documents a shard holds.
#include "model/shard.h"

#include <gtest/gtest.h>

#include <string>

using conformance::parseShard;
using conformance::Shard;
using conformance::shardHolds;
using conformance::shardName;

namespace {

// A row's second column holds either the name the parsed shard prints back or the complete error
// message, so a text wrongly accepted or refused fails with both strings shown.
// 4294967294/4294967295 still parses, while an N one higher, 4294967296, is refused.
TEST(ShardTest, ParsesKOfNCountedFromZero) {
  const struct {
    const char* text;
    const char* shardOrError;
  } rows[] = {
      {"0/1", "0/1"},
      {"2/3", "2/3"},
      {"4294967294/4294967295", "4294967294/4294967295"},
      {"3/3", "--shard 3/3: K must be below N (shards count from 0)"},
      {"1/0", "--shard 1/0: expected K/N, two whole numbers, N at least 1"},
      {"-1/3", "--shard -1/3: expected K/N, two whole numbers, N at least 1"},
      {"+1/3", "--shard +1/3: expected K/N, two whole numbers, N at least 1"},
      {" 1/3", "--shard  1/3: expected K/N, two whole numbers, N at least 1"},
      {"1/3/4", "--shard 1/3/4: expected K/N, two whole numbers, N at least 1"},
      {"1/", "--shard 1/: expected K/N, two whole numbers, N at least 1"},
      {"2", "--shard 2: expected K/N, two whole numbers, N at least 1"},
      {"0/4294967296",
       "--shard 0/4294967296: expected K/N, two whole numbers, N at least 1"},
  };
  for (const auto& row : rows) {
    Shard shard;
    std::string error;
    const bool parsed = parseShard(row.text, shard, error);
    // The shard is read only after a successful parse and the error only after a failed one.
    EXPECT_EQ(row.shardOrError, parsed ? shardName(shard) : error)
        << row.text;
  }
}

TEST(ShardTest, EveryDocumentInExactlyOneShardByRunOrderModuloN) {
  // GoogleTest's rule: the test at position i runs in shard i % N.
  Shard second;
  // Index 1 of 3 holds the positions whose remainder by 3 is 1, which among 0 to 7 are 1, 4 and 7.
  second.index_ = 1;
  second.count_ = 3;
  std::string held;
  for (std::uint64_t index = 0; index < 8; ++index)
    held += shardHolds(second, index) ? std::to_string(index) : ".";
  EXPECT_EQ(".1..4..7", held);

  // 23 divides evenly by none of 2 to 5, so the last round is uneven for those counts.
  for (std::uint32_t count = 1; count <= 5; ++count) {
    for (std::uint64_t index = 0; index < 23; ++index) {
      int holders = 0;
      for (std::uint32_t k = 0; k < count; ++k)
        holders += shardHolds(Shard{k, count}, index) ? 1 : 0;
      // A count of 0 would be a document that no shard runs, and 2 one that is run twice.
      EXPECT_EQ(1, holders) << "document " << index << " of N=" << count;
    }
  }
  EXPECT_TRUE(shardHolds(Shard(), 12345)) << "an unsplit run holds all";
}

} // namespace
