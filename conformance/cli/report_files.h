// What a run or a merge reads and writes besides its text report: the
// --baseline file, read before anything runs, and the --json, --junit and
// --html files, checked before and written atomically after.
#ifndef CONFORMANCE_REPORT_FILES_H_INCLUDED
#define CONFORMANCE_REPORT_FILES_H_INCLUDED

#include "cli/exit_status.h"
#include "cli/options.h"
#include "model/results.h"

#include <string>

namespace conformance {

// Reads the --baseline file, when given, into baseline, and checks that the
// --junit and --html targets can be written. False with a message that
// says why: a baseline that is not a runner output, an unwritable target.
bool prepareReportFiles(const RunOptions& options, RunResults& baseline,
                        std::string& error);

// Writes the --json, --junit and --html files that were asked for, in that
// order.
bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error);

// Prints what changed since the baseline on standard output; returns the
// exit status: Deviations when something changed, else AllConform.
ExitStatus printBaselineComparison(const RunResults& baseline,
                                   const RunResults& results);

} // namespace conformance

#endif // CONFORMANCE_REPORT_FILES_H_INCLUDED
