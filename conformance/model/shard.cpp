/*
 * Turns the K/N text of --shard into two checked 32-bit numbers and picks a shard's documents by
 * the remainder of their position.
 */
#include "model/shard.h"

#include <limits>

namespace conformance {

bool parseShardNumber(const std::string& text, std::uint32_t& value) {
  // Ten digits are enough for 4294967295 and keep the 64-bit sum from wrapping before the range
  // check.
  if (text.empty() || text.size() > 10)
    return false;
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number > std::numeric_limits<std::uint32_t>::max())
    return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

bool parseShard(const std::string& text, Shard& shard, std::string& error) {
  const std::size_t slash = text.find('/');
  Shard parsed;
  // A second slash fails too: "1/2/3" leaves "2/3" as the count, which is not all digits.
  if (slash == std::string::npos ||
      !parseShardNumber(text.substr(0, slash), parsed.index_) ||
      !parseShardNumber(text.substr(slash + 1), parsed.count_) ||
      parsed.count_ == 0) {
    error = "--shard " + text + ": expected K/N, two whole numbers, N at "
            "least 1";
    return false;
  }
  if (parsed.index_ >= parsed.count_) {
    error = "--shard " + text + ": K must be below N (shards count from 0)";
    return false;
  }
  shard = parsed;
  return true;
}

bool shardHolds(const Shard& shard, std::uint64_t index) {
  // Testing for 0 first keeps an unsplit run whole and avoids dividing by zero.
  return shard.count_ == 0 || index % shard.count_ == shard.index_;
}

std::string shardName(const Shard& shard) {
  return std::to_string(shard.index_) + "/" + std::to_string(shard.count_);
}

} // namespace conformance
