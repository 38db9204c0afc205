// One run of the conformance runner, from checked options to the exit
// status: a plan (documents, profiles, outputs), its execution (workers ->
// outcomes -> verdicts) and the report.
#ifndef CONFORMANCE_RUN_H_INCLUDED
#define CONFORMANCE_RUN_H_INCLUDED

#include "cli/command_line/console.h"
#include "cli/command_line/exit_status.h"
#include "cli/command_line/options.h"

namespace conformance {

// Prints the report on the console and errors on standard error.
ExitStatus runConformance(const RunOptions& options, const Console& console);

} // namespace conformance

#endif // CONFORMANCE_RUN_H_INCLUDED
