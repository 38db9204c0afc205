#include "run.h"

#include "atomic_file.h"
#include "corpus.h"
#include "document.h"
#include "escape.h"
#include "json_report.h"
#include "profiles.h"
#include "steps.h"
#include "text_report.h"
#include "verdict.h"
#include "worker.h"
#include "worker_pool.h"

#include <json/version.h>

#include <cstdio>

namespace conformance {

namespace {

// Messages name paths and values from the command line or a directory: they
// are escaped like everything else the runner prints.
int usageError(const std::string& message) {
  std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(message).c_str());
  return kUsageError;
}

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

} // namespace

int runConformance(const RunOptions& options) {
  std::string error;
  WorkerSetup setup;
  if (!makeProfiles(options.profiles_, options.settings_, setup.profiles_, error))
    return usageError(error);
  setup.steps_ = planSteps(setup.profiles_);
  setup.memoryLimitMiB_ = options.memoryLimitMiB_;

  std::vector<std::string> paths = options.paths_;
  if (paths.empty()) {
    const std::string bundled = findBundledCorpus();
    if (bundled.empty())
      return usageError("no PATH given, and the bundled corpus was not found");
    paths.push_back(bundled);
  }
  std::vector<DocumentRef> documents;
  if (!collectDocuments(paths, documents, error)) return usageError(error);
  if (!options.jsonPath_.empty() && !checkWritable(options.jsonPath_, error))
    return usageError(error);

  setup.documents_ = &documents;
  WorkerPool pool(setup, options.jobs_, options.timeoutSeconds_);
  if (!pool.start(error)) return usageError(error);

  RunResults results;
  results.library_ = JSONCPP_VERSION_STRING;
  for (const Profile& profile : setup.profiles_)
    results.profiles_.push_back(profile.name_);
  results.settings_ = options.settings_;

  const bool ran = pool.run(
      results.documents_,
      [&](std::size_t index) {
        DocumentResult& result = results.documents_[index];
        judgeDocument(result);
        print(formatProgressLine(result));
      },
      error);
  if (!ran) {
    std::fflush(stdout);
    return usageError(error);
  }

  bool deviates = false;
  for (const DocumentResult& result : results.documents_) {
    if (!result.deviates_) continue;
    deviates = true;
    print(formatRecord(result));
  }
  print(formatSummary(results.documents_));
  std::fflush(stdout);

  if (!options.jsonPath_.empty() &&
      !writeFileAtomically(options.jsonPath_, formatJsonReport(results), error))
    return usageError(error);
  return deviates ? kDeviations : kAllConform;
}

} // namespace conformance
