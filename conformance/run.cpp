/*
 * Carries out one whole run, from options to exit status. Profiles, documents, output paths,
 * baseline and shard are settled first, so that a mistake in them ends the run before a worker
 * starts. The pool then fills the results, each document is judged as it is reported, and the
 * records, summary and files are made from the complete set. Every failure leaves through
 * usageError, with its message on standard error.
 */
#include "run.h"

#include "atomic_file.h"
#include "corpus.h"
#include "document.h"
#include "escape.h"
#include "json_report.h"
#include "profiles.h"
#include "report_files.h"
#include "shard.h"
#include "steps.h"
#include "text_report.h"
#include "verdict.h"
#include "worker.h"
#include "worker_pool.h"

#include <json/version.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace conformance {

namespace {

// Messages name paths and values from the command line or a directory: they
// are escaped like everything else the runner prints.
int usageError(const std::string& message) {
  std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(message).c_str());
  return kUsageError;
}

// Writes by length, so a zero byte in the text would not end the output early.
void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// Cuts the documents to the shard's share; returns the position each kept
// document has in the unsplit run.
std::vector<std::uint64_t> keepShard(const Shard& shard,
                                     std::vector<DocumentRef>& documents) {
  // Both lists grow together, so entry i of one belongs to entry i of the other. If the shard
  // holds positions 1 and 4, the result is {1, 4} and two documents remain, now at 0 and 1.
  std::vector<std::uint64_t> unsplitIndices;
  std::vector<DocumentRef> kept;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (!shardHolds(shard, i)) continue;
    unsplitIndices.push_back(i);
    kept.push_back(std::move(documents[i]));
  }
  documents.swap(kept);
  return unsplitIndices;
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

  // The baseline, the other report files and the shard, all checked before
  // the run starts.
  const bool comparing = !options.baselinePath_.empty();
  RunResults baseline;
  if (!prepareReportFiles(options, baseline, error)) return usageError(error);
  Shard shard;
  if (!chooseShard(options.shard_.empty() ? nullptr : &options.shard_,
                   [](const char* name) { return std::getenv(name); }, shard,
                   error))
    return usageError(error);
  // Counted before keepShard shortens the list; afterwards the full number is lost.
  const std::uint64_t unsplitDocuments = documents.size();
  const std::vector<std::uint64_t> unsplitIndices = keepShard(shard, documents);

  // The setup points to this local list and does not own it. The list must have its final content
  // here and outlive the pool, which it does by being declared earlier.
  setup.documents_ = &documents;
  WorkerPool pool(setup, options.jobs_, options.timeoutSeconds_);
  if (!pool.start(error)) return usageError(error);

  RunResults results;
  results.library_ = JSONCPP_VERSION_STRING;
  for (const Profile& profile : setup.profiles_)
    results.profiles_.push_back(profile.name_);
  results.settings_ = options.settings_;
  // A count of 0 means the run is not split, and the shard fields keep their defaults.
  if (shard.count_ != 0) {
    results.shardIndex_ = shard.index_;
    results.shardCount_ = shard.count_;
    results.unsplitDocuments_ = unsplitDocuments;
  }

  // The callback judges before it prints, because the progress line depends on the verdict. In a
  // comparison the judging still happens and only the line is dropped.
  const bool ran = pool.run(
      results.documents_,
      [&](std::size_t index) {
        DocumentResult& result = results.documents_[index];
        judgeDocument(result);
        if (!comparing) print(formatProgressLine(result));
      },
      error);
  // Flushed so that progress lines already printed come out ahead of the error, which goes to
  // another stream.
  if (!ran) {
    std::fflush(stdout);
    return usageError(error);
  }
  // Replaces positions in the shard's list by those in the unsplit run, before any report is built
  // from the results.
  for (std::size_t i = 0; i < results.documents_.size(); ++i)
    results.documents_[i].index_ = unsplitIndices[i];

  // --baseline: only what changed is printed; the files are written as usual.
  if (comparing) {
    // The status is held back until the files are written, since a failed write takes precedence
    // over the comparison's outcome.
    const int status = printBaselineComparison(baseline, results);
    if (!options.jsonPath_.empty() &&
        !writeFileAtomically(options.jsonPath_, formatJsonReport(results), error))
      return usageError(error);
    if (!writeReportFiles(options, results, error)) return usageError(error);
    return status;
  }

  bool deviates = false;
  for (const DocumentResult& result : results.documents_) {
    if (!result.deviates_) continue;
    deviates = true;
    print(formatRecord(result));
  }
  print(formatSummary(results.documents_));
  // Sends the report out before the files are written, so a write error follows it and does not
  // cost the reader the results.
  std::fflush(stdout);

  if (!options.jsonPath_.empty() &&
      !writeFileAtomically(options.jsonPath_, formatJsonReport(results), error))
    return usageError(error);
  if (!writeReportFiles(options, results, error)) return usageError(error);
  return deviates ? kDeviations : kAllConform;
}

} // namespace conformance
