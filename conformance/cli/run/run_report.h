// The end of a run: the text report (or, under --baseline, what changed),
// the report files, and the exit status.
#ifndef CONFORMANCE_RUN_REPORT_H_INCLUDED
#define CONFORMANCE_RUN_REPORT_H_INCLUDED

#include "cli/command_line/console.h"
#include "cli/command_line/exit_status.h"
#include "cli/command_line/options.h"
#include "cli/run/run_execution.h"
#include "cli/run/run_plan.h"

namespace conformance {

// Prints the records of deviating documents, the findings saved and the
// summary, or only the baseline comparison, on the console; then writes the
// report files. With --known, the results' kinds are marked known or new
// first, so that every report says the same. Error when a file cannot be
// written.
ExitStatus reportRun(const RunOptions& options, const ReportPlan& plan,
                     RunOutcome& outcome, const Console& console);

} // namespace conformance

#endif // CONFORMANCE_RUN_REPORT_H_INCLUDED
