// One run of the conformance runner, from checked options to the exit
// status: documents -> workers -> outcomes -> verdicts -> reports.
#ifndef CONFORMANCE_RUN_H_INCLUDED
#define CONFORMANCE_RUN_H_INCLUDED

#include "cli/options.h"

namespace conformance {

// Exit statuses.
constexpr int kAllConform = 0;
constexpr int kDeviations = 1;
constexpr int kUsageError = 2;

// Prints the report on standard output and errors on standard error.
int runConformance(const RunOptions& options);

} // namespace conformance

#endif // CONFORMANCE_RUN_H_INCLUDED
