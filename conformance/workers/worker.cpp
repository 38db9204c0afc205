#include "workers/worker.h"

#include "inputs/findings.h"
#include "model/verdict.h"
#include "support/digest.h"
#include "support/sanitizer.h"
#include "support/write_all.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <exception>
#include <locale>
#include <memory>
#include <new>

namespace conformance {

namespace {

[[noreturn]] void endWorker(WorkerExit status) {
  _exit(static_cast<int>(status));
}

// Publishes each step's start in the memory the parent watches.
class ProgressListener : public StepListener {
public:
  explicit ProgressListener(WorkerProgress& progress) : progress_(progress) {}
  void stepStarted(std::uint32_t document, std::uint32_t step) override {
    progress_.start(document, step);
  }
  void documentDone() override { progress_.stop(); }

private:
  WorkerProgress& progress_;
};

// No core files from crashing documents; a cap on the address space, so a
// document that makes a reader allocate without end fails with bad_alloc.
// The parent chose a cap that can be set (memoryCapInForce).
bool setLimits(std::uint64_t memoryLimitMiB, std::string& error) {
  rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (memoryLimitMiB == 0 || kUnderAddressSanitizer) return true;
  rlimit cap;
  cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(memoryLimitMiB) << 20;
  if (setrlimit(RLIMIT_AS, &cap) == 0) return true;
  error = "cannot set the memory limit of " + std::to_string(memoryLimitMiB) +
          " MiB: " + std::strerror(errno);
  return false;
}

// A document larger than the memory cap allows is not read: the cap is
// the runner's, and no step of the library has run.
bool readDocument(const WorkerSetup& setup, std::size_t index,
                  std::string& bytes, std::string& error) {
  try {
    return setup.documents_->read(index, bytes, error);
  } catch (const std::bad_alloc&) {
    bytes.clear();
    bytes.shrink_to_fit();
    error = "over the memory limit of " + std::to_string(setup.memoryLimitMiB_) +
            " MiB while read";
    return false;
  }
}

// What the application sets at start-up; a locale the parent could not make
// is refused before the run, so failing here is a fault of this machine.
bool setLocale(const std::string& name, std::string& error) {
  if (name.empty()) return true;
  if (std::setlocale(LC_ALL, name.c_str()) == nullptr) {
    error = "cannot set the locale " + name;
    return false;
  }
  try {
    std::locale::global(std::locale(name));
  } catch (const std::exception& exception) {
    error = "cannot make the locale " + name + ": " + exception.what();
    return false;
  }
  return true;
}

// What a conforming document's verdict does not read, and no report shows
// when only deviating documents get records.
void slimDown(DocumentResult& result) {
  result.head_.clear();
  result.readAs_.clear();
  result.readAsSize_ = 0;
  for (ProfileOutcome& outcome : result.outcomes_) outcome.detail_.clear();
  const RoundTripOutcome roundTrip = result.roundTrip_.outcome_;
  result.roundTrip_ = RoundTrip();
  result.roundTrip_.outcome_ = roundTrip;
  result.text_.written_.clear();
}

// The steps earlier workers did not finish, as the parent recorded them, so
// that this worker judges the document with everything known. False for a
// step the run does not have.
bool recordEndedSteps(const std::vector<Step>& steps, const Job& job,
                      DocumentResult& result) {
  for (const StepEnd& end : job.ended_) {
    if (end.step_ >= steps.size()) return false;
    recordStepFailure(steps[end.step_], end.failure_, end.detail_, result);
  }
  return true;
}

void sendText(int messageFd, MessageKind kind, std::uint32_t document,
              const std::string& text) {
  WorkerMessage message;
  message.kind_ = kind;
  message.document_ = document;
  message.text_ = text;
  std::string bytes;
  appendMessage(message, bytes);
  (void)writeAll(messageFd, bytes);
}

} // namespace

DocumentResult startDocumentResult(const DocumentRef& document,
                                   const std::vector<std::string>& profileNames,
                                   const std::string& bytes) {
  DocumentResult result = startResult(document, profileNames);
  result.size_ = bytes.size();
  result.digest_ = digestOf(bytes);
  result.head_.assign(bytes, 0, kHeadSize);
  return result;
}

bool judgeBytes(StepRunner& runner, std::uint32_t index,
                const DocumentRef& document, const std::string& bytes,
                std::uint32_t skippedSteps, const std::string& judged,
                DocumentResult& result, StepListener* listener) {
  if (!runner.runDocument(index, bytes, document.exactText_, skippedSteps,
                          result, listener))
    return false;
  judgeDocument(result, judged);
  return true;
}

std::uint64_t memoryCapInForce(std::uint64_t requestedMiB) {
  rlimit limit;
  if (kUnderAddressSanitizer || getrlimit(RLIMIT_AS, &limit) != 0 ||
      limit.rlim_max == RLIM_INFINITY)
    return requestedMiB;
  const std::uint64_t hardMiB = static_cast<std::uint64_t>(limit.rlim_max) >> 20;
  return requestedMiB == 0 ? hardMiB : std::min(requestedMiB, hardMiB);
}

namespace {

// Limits, locale and readers, made once; a worker that cannot make them
// says why and ends.
std::unique_ptr<StepRunner> startWorker(const WorkerSetup& setup, int messageFd) {
#ifdef __linux__
  // A worker never outlives the run.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  signal(SIGPIPE, SIG_DFL);
  std::string startError;
  if (!setLimits(setup.memoryLimitMiB_, startError) ||
      !setLocale(setup.locale_, startError)) {
    sendText(messageFd, MessageKind::StartFailed, 0, startError);
    endWorker(WorkerExit::Failed);
  }
  try {
    return std::make_unique<StepRunner>(setup.profiles_, setup.steps_, setup.judged_);
  } catch (const std::exception& exception) {
    startError = std::string("cannot make the readers: ") + exception.what();
  } catch (...) {
    startError = "cannot make the readers: unknown exception";
  }
  sendText(messageFd, MessageKind::StartFailed, 0, startError);
  endWorker(WorkerExit::Failed);
}

// Runs the jobs of one worker, reusing its buffers from document to document.
class JobRunner {
public:
  JobRunner(const WorkerSetup& setup, StepRunner& runner, int messageFd,
            WorkerProgress& progress)
      : setup_(setup), runner_(runner), messageFd_(messageFd), progress_(progress),
        listener_(progress) {
    for (const Profile& profile : setup.profiles_) profileNames_.push_back(profile.name_);
    message_.kind_ = MessageKind::Result;
  }

  void run(const Job& job) {
    const DocumentList& documents = *setup_.documents_;
    if (job.document_ >= documents.size()) endWorker(WorkerExit::BadJob);
    progress_.start(job.document_, kReadingStep);
    if (!readDocument(setup_, job.document_, bytes_, error_)) {
      progress_.stop();
      sendText(messageFd_, MessageKind::ReadFailed, job.document_, error_);
      return;
    }
    message_.document_ = job.document_;
    judge(job, message_.result_);
    save(job, message_.result_);
    out_.clear();
    appendMessage(message_, out_);
    if (!writeAll(messageFd_, out_)) endWorker(WorkerExit::Failed);
  }

private:
  // The steps, then the one verdict on the document; the parent describes
  // its findings.
  void judge(const Job& job, DocumentResult& result) {
    const DocumentRef document = setup_.documents_->ref(job.document_);
    result = startDocumentResult(document, profileNames_, bytes_);
    if (!recordEndedSteps(setup_.steps_, job, result)) endWorker(WorkerExit::BadJob);
    if (!judgeBytes(runner_, job.document_, document, bytes_, job.skippedSteps(),
                    setup_.judged_, result, &listener_))
      endWorker(WorkerExit::OverMemoryLimit);
    if (setup_.slimResults_ && !result.deviates_) slimDown(result);
  }

  // The result says why a finding was not saved; the run goes on.
  void save(const Job& job, DocumentResult& result) {
    if (setup_.findingsDirectory_.empty() || !result.deviates_) return;
    result.savedAs_ = findingFileName(*setup_.documents_, setup_.findingNames_,
                                      job.document_, result);
    if (!saveFinding(setup_.findingsDirectory_, result.savedAs_, bytes_, error_)) {
      result.savedAs_.clear();
      result.notSaved_ = error_;
    }
  }

  const WorkerSetup& setup_;
  StepRunner& runner_;
  int messageFd_;
  WorkerProgress& progress_;
  ProgressListener listener_;
  std::vector<std::string> profileNames_;
  WorkerMessage message_;
  std::string bytes_;
  std::string out_;
  std::string error_;
};

} // namespace

void runWorker(const WorkerSetup& setup, int jobFd, int messageFd,
               WorkerProgress& progress) {
  const std::unique_ptr<StepRunner> runner = startWorker(setup, messageFd);
  sendText(messageFd, MessageKind::Ready, 0, std::string());
  JobRunner jobRunner(setup, *runner, messageFd, progress);
  std::string jobs;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(jobFd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) endWorker(WorkerExit::Done);
    jobs.append(buffer, static_cast<std::size_t>(count));
    std::size_t taken = 0;
    Job job;
    for (;;) {
      const DecodeStatus status = takeJob(jobs, taken, job);
      if (status == DecodeStatus::NeedMore) break;
      if (status == DecodeStatus::Malformed) endWorker(WorkerExit::BadJob);
      jobRunner.run(job);
    }
    jobs.erase(0, taken);
  }
}

} // namespace conformance
