// --merge: no run; the shards' --json outputs joined and reported as the
// unsplit run would have been.
#ifndef CONFORMANCE_MERGE_RUN_H_INCLUDED
#define CONFORMANCE_MERGE_RUN_H_INCLUDED

#include "cli/command_line/console.h"
#include "cli/command_line/exit_status.h"
#include "cli/command_line/options.h"

namespace conformance {

// Reads every PATH as a shard's output, merges them, and prints the records
// and the summary (or, with --baseline, the comparison) and writes the
// report files. Returns the exit status: AllConform or
// Deviations as a run's; Error with a message when a file is not a shard's
// output, shards are missing or overlap, or an output cannot be written
// (nothing is written then).
ExitStatus runMerge(const RunOptions& options, const Console& console);

} // namespace conformance

#endif // CONFORMANCE_MERGE_RUN_H_INCLUDED
