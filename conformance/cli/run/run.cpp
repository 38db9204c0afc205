/*
 * Takes a run through planning, execution, optional minimizing and reporting, each step using what
 * the earlier ones filled in.
 */
#include "cli/run/run.h"

#include "cli/command_line/console.h"
#include "cli/run/run_execution.h"
#include "cli/run/run_plan.h"
#include "cli/run/run_report.h"
#include "minimizer/minimize.h"

namespace conformance {

ExitStatus runConformance(const RunOptions& options, const Console& console) {
  std::string error;
  RunPlan plan;
  if (!planRun(options, plan, error)) return fail(error);
  RunOutcome outcome;
  if (!executeRun(options, plan, console, outcome, error)) return fail(error);
  const MinimizeWorkers workers{plan.setup_, plan.jobs_, options.timeoutSeconds_};
  // Comes before reportRun, so a failure here ends the run with no summary printed and no report
  // file written.
  if (options.minimize_ &&
      !minimizeKinds(workers, options.minimizeSeconds_,
                     options.findingsDirectory_, outcome.results_, error))
    return fail(error);
  return reportRun(options, plan.report_, outcome, console);
}

} // namespace conformance
