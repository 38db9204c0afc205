// --merge: the --json outputs of the shards of one split run joined into
// the results of the unsplit run.
#ifndef CONFORMANCE_MERGE_H_INCLUDED
#define CONFORMANCE_MERGE_H_INCLUDED

#include "model/results.h"

#include <string>
#include <vector>

namespace conformance {

struct ShardResults {
  std::string name_;               // the file it came from, for messages
  RunResults results_;
};

// Joins the shards, in any order, into what the unsplit run gives: every
// document in its run-order position (each records its index_ in the
// unsplit run, so the order holds even when several PATHs made the run and
// names are not sorted across them), no shard metadata. Refuses (false, a
// message, exit status 2) an input that is not a shard, shards of different
// splits or runs (count, unsplit size, inputs, library, profiles,
// settings, locale, limits), a shard given twice or missing, a document in two shards or in
// the wrong one, and documents missing from the whole.
bool mergeShards(const std::vector<ShardResults>& shards, RunResults& merged,
                 std::string& error);

} // namespace conformance

#endif // CONFORMANCE_MERGE_H_INCLUDED
