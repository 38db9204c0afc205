// The run itself: the workers over the plan's documents, each outcome judged
// as it comes back, progress shown, results gathered for the report.
#ifndef CONFORMANCE_RUN_EXECUTION_H_INCLUDED
#define CONFORMANCE_RUN_EXECUTION_H_INCLUDED

#include "cli/command_line/console.h"
#include "cli/command_line/options.h"
#include "cli/run/run_plan.h"
#include "model/kind_tally.h"
#include "model/results.h"
#include "reports/text_report.h"

#include <cstddef>
#include <string>

namespace conformance {

struct RunOutcome {
  RunResults results_;     // every document, or the deviating ones only
  RunSummary counts_;   // of every document
  std::size_t saved_ = 0;  // documents --save-findings wrote
  std::size_t notSaved_ = 0;     // deviating documents it could not write
  std::string firstNotSaved_;    // why the first of them was not
  KindTally kinds_;        // of every document; results_.kinds_ copies it
  KindTally peerKinds_;    // the peers' kinds; results_.peerKinds_ copies it
};

// Runs the plan. Prints a progress line per document (none under
// --baseline; one updating line on a terminal) and the reference's notes.
// False with a message when the workers cannot start or the run cannot go
// on.
bool executeRun(const RunOptions& options, const RunPlan& plan,
                const Console& console, RunOutcome& outcome,
                std::string& error);

} // namespace conformance

#endif // CONFORMANCE_RUN_EXECUTION_H_INCLUDED
