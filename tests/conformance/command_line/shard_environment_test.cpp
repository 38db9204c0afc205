// The shard a run holds from --shard or the sharding variables of
// GoogleTest and Bazel: precedence, errors and the status file.
#include "cli/command_line/shard_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using conformance::chooseShard;
using conformance::Shard;
using conformance::shardName;

namespace {

// Gives chooseShard a command line value or null, and a lookup function in place of the real
// environment, then reads back either the chosen shard or the error text. --shard comes first,
// even with broken variables present; without it the GTEST_ and TEST_ pairs are read, which must
// agree if both are set, and 0/0 results when neither is. A second test covers the status file,
// which is created on success and makes the whole choice fail if it cannot be written.
TEST(ShardTest, CommandLineThenGoogleTestThenBazelVariables) {
  using Environment = std::map<std::string, std::string>;
  const struct {
    const char* commandLine;       // null: no --shard
    Environment environment;
    // Holds what shardName prints, K/N, when the choice succeeds and the full error when it fails,
    // so one column serves both outcomes.
    const char* shardOrError;
  } rows[] = {
      {nullptr, {}, "0/0"},
      {nullptr, {{"GTEST_SHARD_INDEX", "1"}, {"GTEST_TOTAL_SHARDS", "4"}},
       "1/4"},
      {nullptr, {{"TEST_SHARD_INDEX", "2"}, {"TEST_TOTAL_SHARDS", "3"}}, "2/3"},
      // Bazel sets both pairs alike when it runs a GoogleTest program.
      {nullptr,
       {{"GTEST_SHARD_INDEX", "1"}, {"GTEST_TOTAL_SHARDS", "3"},
        {"TEST_SHARD_INDEX", "1"}, {"TEST_TOTAL_SHARDS", "3"}},
       "1/3"},
      {nullptr,
       {{"GTEST_SHARD_INDEX", "1"}, {"GTEST_TOTAL_SHARDS", "3"},
        {"TEST_SHARD_INDEX", "2"}, {"TEST_TOTAL_SHARDS", "3"}},
       "GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS say shard 1/3, "
       "TEST_SHARD_INDEX/TEST_TOTAL_SHARDS say 2/3"},
      // The command line wins, even over variables that are wrong.
      {"0/2", {{"GTEST_SHARD_INDEX", "x"}, {"TEST_SHARD_INDEX", "5"}}, "0/2"},
      {"2/2", {{"GTEST_SHARD_INDEX", "0"}, {"GTEST_TOTAL_SHARDS", "1"}},
       "--shard 2/2: K must be below N (shards count from 0)"},
      // An empty variable is unset.
      {nullptr, {{"GTEST_SHARD_INDEX", ""}, {"GTEST_TOTAL_SHARDS", ""}}, "0/0"},
      {nullptr, {{"GTEST_SHARD_INDEX", "0"}},
       "GTEST_SHARD_INDEX is set but GTEST_TOTAL_SHARDS is not"},
      {nullptr, {{"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", ""}},
       "TEST_TOTAL_SHARDS is set but TEST_SHARD_INDEX is not"},
      {nullptr, {{"GTEST_SHARD_INDEX", "3"}, {"GTEST_TOTAL_SHARDS", "3"}},
       "GTEST_SHARD_INDEX=3 and GTEST_TOTAL_SHARDS=3: the index must be "
       "below the count"},
      {nullptr, {{"TEST_SHARD_INDEX", "0"}, {"TEST_TOTAL_SHARDS", "0"}},
       "TEST_SHARD_INDEX=0 and TEST_TOTAL_SHARDS=0: not a shard index and a "
       "shard count"},
      {nullptr, {{"GTEST_SHARD_INDEX", "1 "}, {"GTEST_TOTAL_SHARDS", "2"}},
       "GTEST_SHARD_INDEX=1  and GTEST_TOTAL_SHARDS=2: not a shard index and "
       "a shard count"},
  };
  for (const auto& row : rows) {
    const Environment& environment = row.environment;
    // Answers as getenv does: null for a name that is not set, but an empty string for one set to
    // nothing. The pointers borrow from the row's map, which outlives the call.
    const auto lookup = [&environment](const char* name) -> const char* {
      const auto found = environment.find(name);
      return found == environment.end() ? nullptr : found->second.c_str();
    };
    const std::string commandLine = row.commandLine ? row.commandLine : "";
    Shard shard;
    std::string error;
    // A missing --shard has to reach chooseShard as a null pointer; the empty string made for that
    // case is not passed.
    const bool chosen = chooseShard(row.commandLine ? &commandLine : nullptr,
                                    lookup, shard, error);
    EXPECT_EQ(row.shardOrError, chosen ? shardName(shard) : error)
        << (row.commandLine ? row.commandLine : "(no --shard)") << ", "
        << environment.size() << " variable(s)";
  }
}

TEST(ShardTest, TouchesTheStatusFileBazelAsksFor) {
  const std::string path = ::testing::TempDir() + "shard_test_status";
  // A file left by an earlier run would let the exists check pass even if nothing were touched.
  std::filesystem::remove(path);
  const auto lookup = [&path](const char* name) -> const char* {
    return std::string(name) == "TEST_SHARD_STATUS_FILE" ? path.c_str()
                                                         : nullptr;
  };
  Shard shard;
  std::string error;
  ASSERT_TRUE(chooseShard(nullptr, lookup, shard, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ("0/0", shardName(shard));

  // path is a regular file by now, so nothing can be created below it, whatever the user's rights.
  // This half depends on the first having made the file.
  const std::string unwritable = path + "/inside_a_file";
  const auto badLookup = [&unwritable](const char* name) -> const char* {
    return std::string(name) == "TEST_SHARD_STATUS_FILE" ? unwritable.c_str()
                                                         : nullptr;
  };
  EXPECT_FALSE(chooseShard(nullptr, badLookup, shard, error));
  EXPECT_EQ("TEST_SHARD_STATUS_FILE=" + unwritable + ": cannot be written",
            error);
}

} // namespace
