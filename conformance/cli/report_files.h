// What a run or a merge reads and writes besides its text report: the
// --baseline file, read before anything runs, and the --junit and --html
// files, checked before and written atomically after.
#ifndef CONFORMANCE_REPORT_FILES_H_INCLUDED
#define CONFORMANCE_REPORT_FILES_H_INCLUDED

#include "cli/options.h"
#include "model/results.h"

#include <string>

namespace conformance {

// Reads the --baseline file, when given, into baseline, and checks that the
// --junit and --html targets can be written. False with a message that
// says why: a baseline that is not a runner output, an unwritable target.
bool prepareReportFiles(const RunOptions& options, RunResults& baseline,
                        std::string& error);

// Writes the --junit and --html files that were asked for.
bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error);

// Prints what changed since the baseline on standard output; returns the
// exit status, 1 when something changed, else 0.
int printBaselineComparison(const RunResults& baseline,
                            const RunResults& results);

} // namespace conformance

#endif // CONFORMANCE_REPORT_FILES_H_INCLUDED
