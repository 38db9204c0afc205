#include "cli/run.h"

#include "cli/console.h"
#include "inputs/corpus.h"
#include "inputs/document_list.h"
#include "support/escape.h"
#include "inputs/findings.h"
#include "reports/json_report.h"
#include "checks/profiles.h"
#include "cli/report_files.h"
#include "model/shard.h"
#include "cli/progress_line.h"
#include "checks/steps.h"
#include "reports/text_report.h"
#include "model/verdict.h"
#include "workers/worker.h"
#include "workers/worker_pool.h"

#include <json/version.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <memory>
#include <thread>

namespace conformance {

namespace {

// Cuts the documents to the shard's share; each kept document keeps its
// position in the unsplit run.
void keepShard(const Shard& shard, DocumentList& documents) {
  if (shard.count_ == 0) return;
  std::vector<std::uint64_t> kept;
  for (std::uint64_t i = 0; i < documents.unsplitSize(); ++i)
    if (shardHolds(shard, i)) kept.push_back(i);
  documents.keepOnly(std::move(kept));
}

// The cores this process may run on.
unsigned coreCount() {
#ifdef CPU_COUNT
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
  const unsigned count = std::thread::hardware_concurrency();
  return count > 0 ? count : 1;
}

// Whether the workers will be able to set the locale, tried in a child that
// ends at once: this process keeps the "C" locale, and none of the memory
// the C library keeps for a locale it loaded.
bool checkLocale(const std::string& name, std::string& error) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    error = "cannot start a process to try the locale " + name;
    return false;
  }
  if (child == 0) {
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) _exit(1);
    try {
      std::locale cxx(name);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = "unknown locale " + name;
  return false;
}

bool collect(const RunOptions& options, DocumentList& documents,
             std::string& error) {
  if (options.generate_) {
    documents = DocumentList(options.seed_, options.generateCount_);
    return true;
  }
  std::vector<std::string> paths = options.paths_;
  if (paths.empty()) {
    const std::string bundled = findBundledCorpus();
    if (bundled.empty()) {
      error = "no PATH given, and the bundled corpus was not found";
      return false;
    }
    paths.push_back(bundled);
  }
  std::vector<DocumentRef> files;
  if (!collectDocuments(paths, files, error)) return false;
  documents = DocumentList(std::move(files));
  return true;
}

// The files' paths, to keep outputs off them.
std::vector<NamedPath> documentPaths(const DocumentList& documents) {
  std::vector<NamedPath> paths;
  if (documents.generated()) return paths;
  for (std::size_t i = 0; i < documents.size(); ++i)
    paths.push_back({"the document", documents.ref(i).path_});
  return paths;
}

std::string savedPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

} // namespace

int runConformance(const RunOptions& options) {
  std::string error;
  WorkerSetup setup;
  if (!makeProfiles(options.profiles_, options.settings_, setup.profiles_, error))
    return usageError(error);
  setup.steps_ = planSteps(setup.profiles_);
  setup.memoryLimitMiB_ = options.memoryLimitMiB_;
  if (!options.locale_.empty() && !checkLocale(options.locale_, error))
    return usageError(error);
  setup.locale_ = options.locale_;

  DocumentList documents;
  if (!collect(options, documents, error)) return usageError(error);
  if (!options.findingsDirectory_.empty() &&
      !prepareFindingsDirectory(options.findingsDirectory_, error))
    return usageError(error);
  if (!checkReportTargets(options, documentPaths(documents), error))
    return usageError(error);
  setup.findingsDirectory_ = options.findingsDirectory_;
  if (!setup.findingsDirectory_.empty())
    setup.findingNames_ = uniqueFindingNames(documents);
  // Every outcome is needed for the files and the baseline comparison;
  // otherwise conforming documents come back without their details.
  const bool keepAll = !options.jsonPath_.empty() || !options.junitPath_.empty() ||
                       !options.htmlPath_.empty() || !options.baselinePath_.empty();
  setup.slimResults_ = !keepAll;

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
  const std::uint64_t unsplitDocuments = documents.unsplitSize();
  keepShard(shard, documents);

  setup.documents_ = &documents;
  const unsigned jobs = options.jobs_ != 0 ? options.jobs_ : coreCount();
  WorkerPool pool(setup, jobs, options.timeoutSeconds_);
  if (!pool.start(error)) return usageError(error);

  RunResults results;
  results.library_ = JSONCPP_VERSION_STRING;
  for (const Profile& profile : setup.profiles_)
    results.profiles_.push_back(profile.name_);
  results.settings_ = options.settings_;
  if (shard.count_ != 0) {
    results.shardIndex_ = shard.index_;
    results.shardCount_ = shard.count_;
    results.unsplitDocuments_ = unsplitDocuments;
  }
  if (!options.locale_.empty()) results.locale_ = options.locale_;

  // Without report files only the deviating documents are kept, for their
  // records: a run of millions of documents holds little more than its counts.
  std::unique_ptr<ProgressLine> progress;
  if (textReport() == stdout && isatty(STDOUT_FILENO)) progress = std::make_unique<ProgressLine>(documents.size());
  SummaryCounts counts;
  std::size_t saved = 0;
  const bool ran = pool.run(
      [&](std::size_t index, DocumentResult& result) {
        judgeDocument(result);
        result.index_ = documents.unsplitIndex(index);
        if (!result.savedAs_.empty()) {
          result.savedAs_ = savedPath(options.findingsDirectory_, result.savedAs_);
          ++saved;
        }
        counts.add(result);
        const std::string note = referenceNote(result);
        if (!note.empty()) {
          if (progress) progress->clear();
          std::fflush(stdout);
          std::fprintf(stderr, "conformance_runner: %s\n", escapeBytes(note).c_str());
        }
        // Under --baseline only what changed is printed.
        if (progress)
          progress->update(counts.documents_, counts.documents_ - counts.conforming_);
        else if (!comparing)
          print(formatProgressLine(result));
        if (keepAll || result.deviates_) results.documents_.push_back(std::move(result));
      },
      error);
  if (progress) progress->clear();
  if (!ran) {
    std::fflush(stdout);
    return usageError(error);
  }

  // --baseline: only what changed is printed; the files are written as usual.
  if (comparing) {
    const int status = printBaselineComparison(baseline, results);
    if (!writeReportFiles(options, results, error)) return usageError(error);
    return status;
  }

  for (const DocumentResult& result : results.documents_)
    if (result.deviates_) print(formatRecord(result));
  if (saved > 0)
    print(std::to_string(saved) + " deviating document(s) saved in " +
          escapeBytes(options.findingsDirectory_) + "\n");
  print(formatSummary(counts));
  std::fflush(textReport());

  if (!writeReportFiles(options, results, error)) return usageError(error);
  return counts.conforming_ == counts.documents_ ? kAllConform : kDeviations;
}

} // namespace conformance
