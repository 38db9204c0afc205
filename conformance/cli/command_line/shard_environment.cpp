/*
 * Settles which shard of a run to take: the command line wins, then the GTEST_ or TEST_ pair of
 * variables, and otherwise a default Shard is used. Variables are read through the lookup passed
 * in, and an empty one counts as unset. Each pair is parsed into a local Shard, so a refused pair
 * leaves the caller's shard as it was.
 */
#include "cli/command_line/shard_environment.h"

#include <fstream>

namespace conformance {

namespace {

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
  // Half a pair is refused: GTEST_SHARD_INDEX alone gives "GTEST_SHARD_INDEX is set but
  // GTEST_TOTAL_SHARDS is not".
  if (index.empty() || count.empty()) {
    error = std::string(index.empty() ? countName : indexName) +
            " is set but " + (index.empty() ? indexName : countName) +
            " is not";
    return false;
  }
  const std::string both = std::string(indexName) + "=" + index + " and " +
                           countName + "=" + count;
  if (!parseShardNumber(index, shard.index_) || !parseShardNumber(count, shard.count_) ||
      shard.count_ == 0) {
    error = both + ": not a shard index and a shard count";
    return false;
  }
  // Indexes count from zero, so a count of 4 allows 0 to 3.
  if (shard.index_ >= shard.count_) {
    error = both + ": the index must be below the count";
    return false;
  }
  return true;
}

} // namespace

bool chooseShard(const std::string* commandLine,
                 const EnvironmentLookup& environment, Shard& shard,
                 std::string& error) {
  const std::string statusFile =
      variable(environment, "TEST_SHARD_STATUS_FILE");
  // This comes before the shard is chosen, so the file is touched even when the command line
  // decides or the choice fails. Append mode creates a missing file and keeps the content of an
  // existing one.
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
  // Both pairs may be set as long as they agree; index 1 of 4 in one and 2 of 4 in the other is an
  // error, not a matter of precedence.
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

} // namespace conformance
