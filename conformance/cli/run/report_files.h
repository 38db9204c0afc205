// What a run or a merge reads and writes besides its text report: the
// --baseline file, read before anything runs, and the report files
// (command_line/report_targets.h), checked before and written together after.
#ifndef CONFORMANCE_REPORT_FILES_H_INCLUDED
#define CONFORMANCE_REPORT_FILES_H_INCLUDED

#include "cli/command_line/console.h"
#include "cli/command_line/exit_status.h"
#include "cli/command_line/options.h"
#include "model/results.h"
#include "support/file_identity.h"

#include <string>
#include <vector>

namespace conformance {

// Checks that the report files asked for can be written: those checked
// first (first true) or the others. False with a message for the first
// that cannot.
bool checkReportOutputs(const RunOptions& options, bool first,
                        std::string& error);

// Reads the --baseline file, when given, into baseline. False with a
// message for a file that is not a runner output.
bool readBaseline(const RunOptions& options, RunResults& baseline, std::string& error);

// Checks that the report files can be written. False with a message that
// says why not.
bool checkReportFiles(const RunOptions& options, std::string& error);

// Refuses report files that are one file with each other, with an input
// (the --baseline file included) or in the findings directory, and, under
// --minimize, report files and inputs in the reproducers' directory.
bool checkReportTargets(const RunOptions& options,
                        std::vector<NamedPath> inputs, std::string& error);

// Whether a report file asked for shows every document's outcome.
bool needsEveryOutcome(const RunOptions& options);

// Writes the report files that were asked for, all or none replaced.
bool writeReportFiles(const RunOptions& options, const RunResults& results,
                      std::string& error);

// Prints what changed since the baseline; returns the exit status:
// Deviations when something changed, else AllConform.
ExitStatus printBaselineComparison(const Console& console,
                                   const RunResults& baseline,
                                   const RunResults& results);

} // namespace conformance

#endif // CONFORMANCE_REPORT_FILES_H_INCLUDED
