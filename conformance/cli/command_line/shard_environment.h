// The shard a run holds when the test runner around it chooses: the
// sharding variables of GoogleTest and Bazel, and Bazel's status file.
#ifndef CONFORMANCE_SHARD_ENVIRONMENT_H_INCLUDED
#define CONFORMANCE_SHARD_ENVIRONMENT_H_INCLUDED

#include "model/shard.h"

#include <functional>
#include <string>

namespace conformance {

// getenv, or a stand-in in tests: null for an unset variable.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The shard this run holds. --shard (commandLine, null when not given) wins;
// else GTEST_SHARD_INDEX with GTEST_TOTAL_SHARDS; else TEST_SHARD_INDEX with
// TEST_TOTAL_SHARDS; else the whole run (count_ 0). When both pairs are set
// they must agree. An empty variable counts as unset. When
// TEST_SHARD_STATUS_FILE names a file it is created (or its time updated),
// which tells Bazel the program shards. False with a message on a bad
// argument or value, a pair set by half, or a status file that cannot be
// written.
bool chooseShard(const std::string* commandLine,
                 const EnvironmentLookup& environment, Shard& shard,
                 std::string& error);

} // namespace conformance

#endif // CONFORMANCE_SHARD_ENVIRONMENT_H_INCLUDED
