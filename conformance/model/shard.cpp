#include "model/shard.h"

#include <fstream>
#include <limits>

namespace conformance {

namespace {

// A whole number in decimal digits only (no sign, no spaces) that fits in
// 32 bits.
bool parseCount(const std::string& text, std::uint32_t& value) {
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

std::string variable(const EnvironmentLookup& environment, const char* name) {
  const char* value = environment(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Reads one pair of variables. found is false when neither is set.
bool shardFromVariables(const EnvironmentLookup& environment,
                        const char* indexName, const char* countName,
                        bool& found, Shard& shard, std::string& error) {
  const std::string index = variable(environment, indexName);
  const std::string count = variable(environment, countName);
  found = !index.empty() || !count.empty();
  if (!found)
    return true;
  if (index.empty() || count.empty()) {
    error = std::string(index.empty() ? countName : indexName) +
            " is set but " + (index.empty() ? indexName : countName) +
            " is not";
    return false;
  }
  const std::string both = std::string(indexName) + "=" + index + " and " +
                           countName + "=" + count;
  if (!parseCount(index, shard.index_) || !parseCount(count, shard.count_) ||
      shard.count_ == 0) {
    error = both + ": not a shard index and a shard count";
    return false;
  }
  if (shard.index_ >= shard.count_) {
    error = both + ": the index must be below the count";
    return false;
  }
  return true;
}

} // namespace

bool parseShard(const std::string& text, Shard& shard, std::string& error) {
  const std::size_t slash = text.find('/');
  Shard parsed;
  if (slash == std::string::npos ||
      !parseCount(text.substr(0, slash), parsed.index_) ||
      !parseCount(text.substr(slash + 1), parsed.count_) ||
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

bool chooseShard(const std::string* commandLine,
                 const EnvironmentLookup& environment, Shard& shard,
                 std::string& error) {
  const std::string statusFile =
      variable(environment, "TEST_SHARD_STATUS_FILE");
  if (!statusFile.empty()) {
    std::ofstream touch(statusFile, std::ios::app);
    if (!touch) {
      error = "TEST_SHARD_STATUS_FILE=" + statusFile + ": cannot be written";
      return false;
    }
  }

  if (commandLine != nullptr)
    return parseShard(*commandLine, shard, error);

  bool gtestFound = false;
  bool bazelFound = false;
  Shard gtest;
  Shard bazel;
  if (!shardFromVariables(environment, "GTEST_SHARD_INDEX",
                          "GTEST_TOTAL_SHARDS", gtestFound, gtest, error) ||
      !shardFromVariables(environment, "TEST_SHARD_INDEX", "TEST_TOTAL_SHARDS",
                          bazelFound, bazel, error))
    return false;
  if (gtestFound && bazelFound &&
      (gtest.index_ != bazel.index_ || gtest.count_ != bazel.count_)) {
    error = "GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS say shard " +
            shardName(gtest) + ", TEST_SHARD_INDEX/TEST_TOTAL_SHARDS say " +
            shardName(bazel);
    return false;
  }
  shard = gtestFound ? gtest : bazelFound ? bazel : Shard();
  return true;
}

bool shardHolds(const Shard& shard, std::uint64_t index) {
  return shard.count_ == 0 || index % shard.count_ == shard.index_;
}

std::string shardName(const Shard& shard) {
  return std::to_string(shard.index_) + "/" + std::to_string(shard.count_);
}

} // namespace conformance
