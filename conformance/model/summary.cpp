#include "model/summary.h"

#include "model/verdict.h"

namespace conformance {

void RunSummary::add(const DocumentResult& judged) {
  ++documents_;
  if (!judged.notRead_.empty()) ++notRead_;
  else if (!judged.deviates_) ++conforming_;
  if (deviatesBesidesText(judged)) ++deviations_;
  if (textChanged(judged)) ++textChanges_;
}

RunSummary summarize(const std::vector<DocumentResult>& documents) {
  RunSummary summary;
  for (const DocumentResult& document : documents) summary.add(document);
  return summary;
}

ExitStatus exitStatusOf(const RunSummary& summary) {
  if (summary.notRead_ > 0) return ExitStatus::Error;
  if (summary.knownGiven_)
    return summary.newKinds_.empty() ? ExitStatus::AllConform : ExitStatus::Deviations;
  return summary.conforming_ == summary.documents_ ? ExitStatus::AllConform
                                                   : ExitStatus::Deviations;
}

} // namespace conformance
