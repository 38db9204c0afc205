/*
 * Folds judged documents one by one into counts, then derives the summary wording and the exit
 * status from those counts alone. Documents must be judged before add, which relies on their
 * verdict fields. summarize leaves the known-kind fields at their defaults, so a gated run has to
 * set them before asking for parts or a status.
 */
#include "model/summary.h"

#include "model/verdict.h"

namespace conformance {

void RunSummary::add(const DocumentResult& judged) {
  ++documents_;
  // An unread document has no deviation either, so this test comes first to keep it out of
  // conforming_.
  if (!judged.notRead_.empty()) ++notRead_;
  else if (!judged.deviates_) ++conforming_;
  // The two counts are independent: a document with both faults raises both, so they can add up to
  // more than documents_.
  if (deviatesBesidesText(judged)) ++deviations_;
  if (textChanged(judged)) ++textChanges_;
}

RunSummary summarize(const std::vector<DocumentResult>& documents,
                      const std::string& judged) {
  RunSummary summary;
  summary.judged_ = judged;
  for (const DocumentResult& document : documents) summary.add(document);
  return summary;
}

namespace {

std::string knownPart(const RunSummary& summary) {
  if (summary.newKinds_.empty())
    return "all of " + std::to_string(summary.kinds_) + " known kinds";
  std::string added = std::to_string(summary.newKinds_.size()) + " new of " +
                      std::to_string(summary.kinds_) + " kinds: ";
  for (std::size_t i = 0; i < summary.newKinds_.size(); ++i)
    added += (i == 0 ? "" : "; ") + summary.newKinds_[i];
  return added;
}

std::string judgedPart(const RunSummary& summary) {
  return "judged under " + summary.judged_;
}

} // namespace

std::vector<std::string> summaryParts(const RunSummary& summary) {
  std::vector<std::string> parts;
  // Text changes alone still print the deviation count, as in "0 deviation(s), 4 text change(s)".
  if (summary.deviations_ > 0 || summary.textChanges_ > 0)
    parts.push_back(std::to_string(summary.deviations_) + " deviation(s)");
  if (summary.textChanges_ > 0)
    parts.push_back(std::to_string(summary.textChanges_) + " text change(s)");
  if (summary.notRead_ > 0) parts.push_back(std::to_string(summary.notRead_) + " not read");
  if (summary.knownGiven_) parts.push_back(knownPart(summary));
  if (summary.judged_ != kJudgedProfile)
    parts.push_back(judgedPart(summary));
  return parts;
}

std::string summaryLine(const RunSummary& summary) {
  const std::string total = std::to_string(summary.documents_);
  const std::string judged =
      summary.judged_ == kJudgedProfile ? "" : judgedPart(summary);
  // An empty run lands here as well, 0 being equal to 0.
  if (summary.conforming_ == summary.documents_)
    return "All " + total + " documents conform" +
           (judged.empty() ? "" : " (" + judged + ")");
  std::string counted;
  for (const std::string& part : summaryParts(summary))
    counted += (counted.empty() ? "" : ", ") + part;
  return std::to_string(summary.conforming_) + "/" + total + " documents conform (" +
         counted + ")";
}

ExitStatus exitStatusOf(const RunSummary& summary) {
  if (summary.notRead_ > 0) return ExitStatus::Error;
  // Listed kinds do not fail the run: 204 of 212 conforming with no new kind gives AllConform.
  if (summary.knownGiven_)
    return summary.newKinds_.empty() ? ExitStatus::AllConform : ExitStatus::Deviations;
  return summary.conforming_ == summary.documents_ ? ExitStatus::AllConform
                                                   : ExitStatus::Deviations;
}

} // namespace conformance
