// --minimize: the first document of every deviation kind reduced to a small
// document of the same kind. Every candidate runs in the same isolated
// workers as the run, with the same profiles, settings, locale, time limit
// and memory cap, so a crash minimises to a crash and a hang to a hang.
#ifndef CONFORMANCE_MINIMIZE_H_INCLUDED
#define CONFORMANCE_MINIMIZE_H_INCLUDED

#include "cli/command_line/options.h"
#include "cli/run/run_execution.h"
#include "cli/run/run_plan.h"
#include "model/document.h"

#include <string>

namespace conformance {

// Reduces bytes, judged as document is, while their kind stays kind, for at
// most seconds. Deterministic: the same bytes give the same result, however
// the workers' timing falls. False with a message when workers cannot run.
bool minimizeDocument(const RunPlan& plan, double timeoutSeconds,
                      const DocumentRef& document, const std::string& kind,
                      double seconds, std::string& bytes, DocumentResult& judged,
                      std::string& error);

// Minimises every kind of the outcome (outcome.results_.kinds_) and, with
// --save-findings DIR, saves each reproducer as DIR/kinds/NAME (kind.h:
// kindFileName; NAME_2.json, NAME_3.json... for kinds whose names coincide).
// False with a message when workers cannot run or a file
// cannot be written.
bool minimizeKinds(const RunOptions& options, const RunPlan& plan,
                   RunOutcome& outcome, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_MINIMIZE_H_INCLUDED
