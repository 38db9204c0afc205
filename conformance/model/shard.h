// Splitting a run across machines by the convention of GoogleTest and
// Bazel: shard K of N runs the documents at run-order positions i with
// i % N == K. The document list is sorted bytewise, so every machine makes
// the same split and every document is in exactly one shard.
#ifndef CONFORMANCE_SHARD_H_INCLUDED
#define CONFORMANCE_SHARD_H_INCLUDED

#include <cstdint>
#include <string>

namespace conformance {

struct Shard {
  std::uint32_t index_ = 0;        // K, counted from 0
  std::uint32_t count_ = 0;        // N; 0 when the run is not split
};

// A shard index or count: decimal digits only (no sign, no spaces), fitting
// in 32 bits.
bool parseShardNumber(const std::string& text, std::uint32_t& value);

// Parses the K/N of --shard. K counts from 0 to N-1, as GTEST_SHARD_INDEX
// and TEST_SHARD_INDEX do, so "--shard 0/2" and "--shard 1/2" make a whole.
bool parseShard(const std::string& text, Shard& shard, std::string& error);

// Whether the document at run-order position `index` belongs to the shard.
bool shardHolds(const Shard& shard, std::uint64_t index);

// "K/N", as --shard takes it.
std::string shardName(const Shard& shard);

} // namespace conformance

#endif // CONFORMANCE_SHARD_H_INCLUDED
