#include "cli/run/run_plan.h"

#include "checks/profiles.h"
#include "checks/steps.h"
#include "cli/command_line/console.h"
#include "cli/command_line/shard_environment.h"
#include "cli/run/report_files.h"
#include "inputs/corpus.h"
#include "inputs/findings.h"
#include "support/bounded_read.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <thread>

namespace conformance {

namespace {

// The legacy reader takes no CharReaderBuilder setting: one given to a run
// of legacy alone would change nothing.
bool checkSettingsApply(const RunOptions& options,
                        const std::vector<Profile>& profiles,
                        std::string& error) {
  if (options.settings_.empty()) return true;
  for (const Profile& profile : profiles)
    if (profile.kind_ == ReaderKind::Builder) return true;
  error = "--setting changes builder-based profiles only, and none runs "
          "(legacy takes no setting)";
  return false;
}

// Nothing is judged without the judged profile: such a run could only
// report an all-clear it never checked.
// The judged profile: --judge's, which must run; without it rfc8259 when
// it runs, else the first profile of the run, so that every run judges.
bool chooseJudged(const RunOptions& options, const std::vector<Profile>& profiles,
                  std::string& judged, std::string& error) {
  std::string run;
  for (const Profile& profile : profiles) {
    if (options.judge_.empty() && profile.name_ == kJudgedProfile) {
      judged = kJudgedProfile;
      return true;
    }
    if (profile.name_ == options.judge_) {
      judged = options.judge_;
      return true;
    }
    run += (run.empty() ? "" : ", ") + profile.name_;
  }
  if (options.judge_.empty()) {
    judged = profiles.front().name_;
    return true;
  }
  error = "--judge " + options.judge_ + ": that profile does not run (the run has " +
          run + "); choose one of them with --judge, or add --profile " +
          options.judge_;
  return false;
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

// What the workers' reports of a cap will say: the cap that holds.
void noteLoweredCap(const RunOptions& options, const WorkerSetup& setup) {
  const std::string asked = options.memoryLimitMiB_ == 0
                                ? std::string("none")
                                : std::to_string(options.memoryLimitMiB_) + " MiB";
  note("--memory-limit: " + std::to_string(setup.memoryLimitMiB_) +
       " MiB, the most this process's address-space limit (RLIMIT_AS) allows, not " +
       asked);
}

// The readers, their checks and the worker's limits.
bool planReaders(const RunOptions& options, WorkerSetup& setup,
                 std::string& error) {
  if (!makeProfiles(options.profiles_, options.settings_, setup.profiles_,
                    error) ||
      !checkSettingsApply(options, setup.profiles_, error))
    return false;
  if (!chooseJudged(options, setup.profiles_, setup.judged_, error)) return false;
  setup.steps_ = planSteps(setup.profiles_, setup.judged_);
  setup.memoryLimitMiB_ = memoryCapInForce(options.memoryLimitMiB_);
  if (setup.memoryLimitMiB_ != options.memoryLimitMiB_) noteLoweredCap(options, setup);
  if (!options.locale_.empty() && !checkLocale(options.locale_, error))
    return false;
  setup.locale_ = options.locale_;
  return true;
}

bool collect(const RunOptions& options, RunPlan& plan, std::string& error) {
  DocumentList& documents = plan.documents_;
  if (options.generate_) {
    documents = DocumentList(options.seed_, options.generateCount_);
    documents.setMaxBytes(options.maxDocumentMiB_ << 20);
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
  if (!collectDocuments(paths, options.recursive_, files, plan.report_.duplicates_,
                        error))
    return false;
  documents = DocumentList(std::move(files));
  documents.setMaxBytes(options.maxDocumentMiB_ << 20);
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

// Every output is checked before the run starts, the findings directory
// made: a run that cannot write its results does not run.
bool planOutputs(const RunOptions& options, RunPlan& plan, std::string& error) {
  if (!checkReportOutputs(options, true, error)) return false;
  if (!options.findingsDirectory_.empty() &&
      !prepareFindingsDirectory(options.findingsDirectory_, error))
    return false;
  if (!checkReportTargets(options, documentPaths(plan.documents_), error))
    return false;
  plan.setup_.findingsDirectory_ = options.findingsDirectory_;
  // Named over the unsplit run, so that shards never share a name.
  if (!options.findingsDirectory_.empty())
    plan.setup_.findingNames_ = uniqueFindingNames(plan.documents_);
  plan.keepAll_ = needsEveryOutcome(options) || !options.baselinePath_.empty();
  // Without them, conforming documents come back without their details.
  plan.setup_.slimResults_ = !plan.keepAll_;
  return readBaseline(options, plan.report_.baseline_, error) &&
         checkReportFiles(options, error);
}

// Cuts the documents to the shard's share; each kept document keeps its
// position in the unsplit run.
bool planShard(const RunOptions& options, RunPlan& plan, std::string& error) {
  if (!chooseShard(options.shard_.empty() ? nullptr : &options.shard_,
                   [](const char* name) { return std::getenv(name); },
                   plan.shard_, error))
    return false;
  plan.unsplitDocuments_ = plan.documents_.unsplitSize();
  if (plan.shard_.count_ == 0) return true;
  std::vector<std::uint64_t> kept;
  for (std::uint64_t i = 0; i < plan.unsplitDocuments_; ++i)
    if (shardHolds(plan.shard_, i)) kept.push_back(i);
  plan.documents_.keepOnly(std::move(kept));
  return true;
}

} // namespace

bool planKnown(const RunOptions& options, ReportPlan& plan, std::string& error) {
  plan.records_ = options.records_;
  if (plan.records_ == RecordChoice::Default)
    plan.records_ = options.generate_ ? RecordChoice::Kinds : RecordChoice::All;
  if (options.knownPath_.empty()) return true;
  std::string text;
  std::string why;
  if (!readRegularFile(options.knownPath_, kMaxKnownFileBytes, text, why)) {
    error = "--known " + options.knownPath_ + ": cannot be read: " + why;
    return false;
  }
  if (!parseKnownKinds(text, plan.known_, error)) {
    error = "--known " + options.knownPath_ + ": " + error;
    return false;
  }
  plan.knownGiven_ = true;
  plan.knownByPart_ = options.knownByPart_;
  return true;
}

namespace {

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

} // namespace

bool planRun(const RunOptions& options, RunPlan& plan, std::string& error) {
  if (!planKnown(options, plan.report_, error) ||
      !planReaders(options, plan.setup_, error) ||
      !collect(options, plan, error) ||
      !planOutputs(options, plan, error) || !planShard(options, plan, error))
    return false;
  plan.setup_.documents_ = &plan.documents_;
  plan.jobs_ = options.jobs_ != 0 ? options.jobs_ : coreCount();
  return true;
}

} // namespace conformance
