#include "workers/worker_pool.h"

#include "model/document.h"
#include "model/verdict.h"
#include "support/clock.h"
#include "support/temporary_files.h"
#include "support/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>

namespace conformance {

namespace {

// Jobs a worker has pending at most: enough that it never waits for the
// parent between the parent's rounds, few enough that they fit in the job
// pipe in one atomic write.
constexpr std::size_t kWindow = 256;

// The parent reads results in rounds at most this often: a worker streams
// one message per document, and reading them in bulk spares both processes
// a wake-up per document.
constexpr std::int64_t kRoundNs = 1000000;

// Bytes a message pipe holds: a few hundred results.
constexpr int kMessagePipeSize = 256 << 10;

// Workers that end one after another without a result or a step to blame
// mean the run cannot go on.
constexpr unsigned kMaxFailuresInARow = 3;

// How long the parent waits at most while a busy worker shows no step.
constexpr int kUnseenStepPollMs = 10;

const char* signalName(int signal) {
  switch (signal) {
  case SIGSEGV: return "SIGSEGV";
  case SIGABRT: return "SIGABRT";
  case SIGBUS: return "SIGBUS";
  case SIGFPE: return "SIGFPE";
  case SIGILL: return "SIGILL";
  case SIGKILL: return "SIGKILL";
  case SIGTERM: return "SIGTERM";
  case SIGTRAP: return "SIGTRAP";
  case SIGSYS: return "SIGSYS";
  case SIGXCPU: return "SIGXCPU";
  case SIGPIPE: return "SIGPIPE";
  default: return nullptr;
  }
}

bool overMemoryCap(int status) {
  return WIFEXITED(status) &&
         WEXITSTATUS(status) == static_cast<int>(WorkerExit::OverMemoryLimit);
}

std::string describeEnd(int status, std::uint64_t memoryLimitMiB) {
  if (WIFSIGNALED(status)) {
    const char* name = signalName(WTERMSIG(status));
    return name ? name : "signal " + std::to_string(WTERMSIG(status));
  }
  if (overMemoryCap(status))
    return "exceeded the memory limit of " + std::to_string(memoryLimitMiB) +
           " MiB";
  if (WIFEXITED(status))
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

// Keeps pipe ends off 0, 1 and 2, which a worker points at /dev/null.
int aboveStandardStreams(int fd) {
  if (fd > 2) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  close(fd);
  return moved;
}

bool makePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  ends[0] = aboveStandardStreams(ends[0]);
  ends[1] = aboveStandardStreams(ends[1]);
  return ends[0] >= 0 && ends[1] >= 0;
}

// Room for many results, so that a worker seldom waits for the parent to
// read (while it sets up, or prints). Where pipes cannot grow, they work as
// they are.
void enlargePipe(int fd) {
#ifdef F_SETPIPE_SZ
  fcntl(fd, F_SETPIPE_SZ, kMessagePipeSize);
#else
  (void)fd;
#endif
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

} // namespace

WorkerPool::WorkerPool(const WorkerSetup& setup, unsigned workerCount,
                       double timeoutSeconds)
    : setup_(setup),
      timeoutNs_(nanosecondsOf(timeoutSeconds)),
      timeoutText_(secondsText(timeoutNs_)) {
  const std::size_t documents = setup.documents_->size();
  workers_.resize(std::max<std::size_t>(
      1, std::min<std::size_t>(workerCount, documents)));
}

WorkerPool::~WorkerPool() {
  for (Worker& worker : workers_) {
    if (worker.pid_ > 0) {
      kill(worker.pid_, SIGKILL);
      reapWorker(worker.pid_, nullptr);
    }
    closeFd(worker.jobFd_);
    closeFd(worker.messageFd_);
  }
  removeWorkerTemporaries();
  releaseWorkerDirectory();
  if (progressBlock_ != nullptr) munmap(progressBlock_, progressBlockSize_);
}

bool WorkerPool::start(std::string& error) {
  // A dead worker's pipe must not end the parent.
  signal(SIGPIPE, SIG_IGN);
  progressBlockSize_ = sizeof(WorkerProgress) * workers_.size();
  void* block = mmap(nullptr, progressBlockSize_, PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) {
    error = std::string("cannot map shared memory: ") + std::strerror(errno);
    return false;
  }
  progressBlock_ = static_cast<WorkerProgress*>(block);
  // A worker killed mid-save leaves its temporary there, which the parent
  // removes: after the run, or on a signal.
  if (!holdWorkerDirectory(setup_.findingsDirectory_)) {
    error = "cannot open " + setup_.findingsDirectory_ + ": " + std::strerror(errno);
    return false;
  }
  for (std::size_t i = 0; i < workers_.size(); ++i) {
    workers_[i].progress_ = new (progressBlock_ + i) WorkerProgress();
    if (!spawn(workers_[i], error)) return false;
  }
  dispatch();
  return true;
}

bool WorkerPool::spawn(Worker& worker, std::string& error) {
  int jobPipe[2];
  int messagePipe[2];
  if (!makePipe(jobPipe) || !makePipe(messagePipe)) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  enlargePipe(messagePipe[0]);
  worker.progress_->running_.store(0);
  worker.sent_.clear();
  worker.received_.clear();
  worker.ready_ = false;
  worker.distrusted_ = false;
  worker.killedFor_ = 0;
  // What the parent has printed must not be printed again by a child.
  std::fflush(nullptr);
  const pid_t pid = forkWorker();
  if (pid < 0) {
    error = std::string("cannot start a worker: ") + std::strerror(errno);
    close(jobPipe[0]);
    close(jobPipe[1]);
    close(messagePipe[0]);
    close(messagePipe[1]);
    return false;
  }
  if (pid == 0) {
    // Other workers' pipes stay theirs: an end held here would hide their
    // end of file.
    for (Worker& other : workers_) {
      if (other.jobFd_ >= 0) close(other.jobFd_);
      if (other.messageFd_ >= 0) close(other.messageFd_);
    }
    close(jobPipe[1]);
    close(messagePipe[0]);
    // The report is the parent's: workers print nothing, not even the
    // library's or a sanitizer's messages.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      if (null > 2) close(null);
    }
    runWorker(setup_, jobPipe[0], messagePipe[1], *worker.progress_);
  }
  close(jobPipe[0]);
  close(messagePipe[1]);
  worker.pid_ = pid;
  worker.jobFd_ = jobPipe[1];
  worker.messageFd_ = messagePipe[0];
  return true;
}

bool WorkerPool::run(
    const std::function<void(std::size_t, DocumentResult&)>& documentDone,
    std::string& error) {
  const std::size_t documents = setup_.documents_->size();
  documentDone_ = &documentDone;
  profileNames_.clear();
  for (const Profile& profile : setup_.profiles_)
    profileNames_.push_back(profile.name_);
  std::vector<pollfd> entries;
  std::vector<Worker*> polled;
  std::int64_t roundStarted = 0;
  while (nextReported_ < documents && !failed_) {
    for (Worker& worker : workers_) {
      if (worker.pid_ > 0) continue;
      std::string spawnError;
      if (!spawn(worker, spawnError)) fail(spawnError);
    }
    if (failed_) break;
    dispatch();
    const int timeoutMs = checkDeadlines();
    entries.clear();
    polled.clear();
    for (Worker& worker : workers_) {
      if (worker.pid_ <= 0) continue;
      entries.push_back({worker.messageFd_, POLLIN, 0});
      polled.push_back(&worker);
    }
    // Progress lines printed so far are shown before waiting.
    std::fflush(stdout);
    const std::int64_t sinceRound = monotonicNanoseconds() - roundStarted;
    if (sinceRound < kRoundNs) {
      const std::int64_t pause =
          std::min<std::int64_t>(kRoundNs - sinceRound, std::int64_t(timeoutMs) * 1000000);
      const timespec wait = {0, static_cast<long>(pause)};
      nanosleep(&wait, nullptr);
    }
    roundStarted = monotonicNanoseconds();
    if (poll(entries.data(), entries.size(), timeoutMs) < 0 && errno != EINTR) {
      fail(std::string("poll failed: ") + std::strerror(errno));
      break;
    }
    for (std::size_t i = 0; i < entries.size() && !failed_; ++i)
      if (entries[i].revents != 0) readFrom(*polled[i]);
  }
  for (Worker& worker : workers_) stopWorker(worker);
  removeWorkerTemporaries();
  error = error_;
  return !failed_;
}

bool WorkerPool::takeJob(Job& job) {
  if (!requeued_.empty()) {
    job = requeued_.front();
    requeued_.pop_front();
    return true;
  }
  if (nextDocument_ >= setup_.documents_->size()) return false;
  job = Job();
  job.document_ = static_cast<std::uint32_t>(nextDocument_++);
  slots_.emplace_back();
  return true;
}

// Fills the workers' windows one job at a time in turn, so that a short run
// is shared among them.
void WorkerPool::dispatch() {
  std::vector<std::string> batches(workers_.size());
  bool gave = true;
  while (gave) {
    gave = false;
    for (std::size_t i = 0; i < workers_.size(); ++i) {
      Worker& worker = workers_[i];
      if (worker.pid_ <= 0 || worker.distrusted_ || worker.killedFor_ != 0 ||
          worker.sent_.size() >= kWindow)
        continue;
      Job job;
      if (!takeJob(job)) break;
      worker.sent_.push_back(job);
      appendJob(job, batches[i]);
      gave = true;
    }
  }
  // A worker that ended is handled at its end of file.
  for (std::size_t i = 0; i < workers_.size(); ++i)
    if (!batches[i].empty()) (void)writeAll(workers_[i].jobFd_, batches[i]);
}

// Kills a worker whose step has run past the time limit; returns how long
// poll may wait before the next step can overrun.
int WorkerPool::checkDeadlines() {
  int timeoutMs = 1000;
  const std::int64_t now = monotonicNanoseconds();
  for (Worker& worker : workers_) {
    if (worker.pid_ <= 0 || worker.killedFor_ != 0 || worker.sent_.empty())
      continue;
    const std::uint64_t running =
        worker.progress_->running_.load(std::memory_order_acquire);
    if (running == 0) {
      // Between documents: it sends a result or starts a step any moment,
      // and a step it starts unseen must not overrun by long.
      timeoutMs = std::min(timeoutMs, kUnseenStepPollMs);
      continue;
    }
    const std::int64_t started =
        worker.progress_->startedNs_.load(std::memory_order_relaxed);
    if (worker.progress_->running_.load(std::memory_order_acquire) != running) {
      timeoutMs = std::min(timeoutMs, 1);
      continue;
    }
    const std::int64_t deadline = std::min(started + timeoutNs_, stopAtNs_);
    if (now >= deadline) {
      kill(worker.pid_, SIGKILL);
      worker.killedFor_ = running;
      continue;
    }
    const std::int64_t leftMs = (deadline - now + 999999) / 1000000;
    timeoutMs = static_cast<int>(std::min<std::int64_t>(timeoutMs, leftMs));
  }
  return timeoutMs;
}

void WorkerPool::readFrom(Worker& worker) {
  char buffer[65536];
  const ssize_t count = read(worker.messageFd_, buffer, sizeof buffer);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    handleEnd(worker);
    return;
  }
  if (count == 0) {
    handleEnd(worker);
    return;
  }
  if (worker.distrusted_) return;
  worker.received_.append(buffer, static_cast<std::size_t>(count));
  std::size_t offset = 0;
  WorkerMessage message;
  for (;;) {
    const DecodeStatus status = takeMessage(worker.received_, offset, message);
    if (status == DecodeStatus::NeedMore) break;
    if (status == DecodeStatus::Malformed) {
      kill(worker.pid_, SIGKILL);
      worker.distrusted_ = true;
      worker.received_.clear();
      return;
    }
    handleMessage(worker, message);
    if (failed_ || worker.distrusted_) return;
  }
  worker.received_.erase(0, offset);
}

void WorkerPool::handleMessage(Worker& worker, WorkerMessage& message) {
  switch (message.kind_) {
  case MessageKind::Ready:
    worker.ready_ = true;
    return;
  case MessageKind::ReadFailed:
    acceptNotRead(worker, message);
    return;
  case MessageKind::StartFailed:
    fail(message.text_);
    return;
  case MessageKind::Result:
    break;
  }
  // Results come in the order the jobs were sent, with one outcome per
  // profile; anything else is a worker gone wrong.
  if (worker.sent_.empty() || worker.sent_.front().document_ != message.document_ ||
      message.result_.outcomes_.size() != setup_.profiles_.size() ||
      message.result_.peers_.size() != setup_.peers_.size()) {
    kill(worker.pid_, SIGKILL);
    worker.distrusted_ = true;
    return;
  }
  const Job job = worker.sent_.front();
  worker.sent_.pop_front();
  acceptResult(job, message);
}

// A document the worker could not read: recorded with why, and the run
// goes on.
void WorkerPool::acceptNotRead(Worker& worker, const WorkerMessage& message) {
  if (worker.sent_.empty() || worker.sent_.front().document_ != message.document_) {
    kill(worker.pid_, SIGKILL);
    worker.distrusted_ = true;
    return;
  }
  worker.sent_.pop_front();
  resultOf(message.document_).notRead_ = message.text_;
  failuresInARow_ = 0;
  markDone(message.document_);
}

void WorkerPool::acceptResult(const Job& job, WorkerMessage& message) {
  DocumentResult& result = resultOf(job.document_);
  DocumentResult received = std::move(message.result_);
  received.file_ = result.file_;
  received.key_ = result.key_;
  received.expected_ = result.expected_;
  received.expectedByName_ = result.expectedByName_;
  for (std::size_t i = 0; i < received.outcomes_.size(); ++i)
    received.outcomes_[i].profile_.swap(result.outcomes_[i].profile_);
  for (std::size_t i = 0; i < received.peers_.size(); ++i)
    received.peers_[i].peer_.swap(result.peers_[i].peer_);
  // The worker judged it, with the steps that ended earlier workers.
  describeFindings(received);
  result = std::move(received);
  failuresInARow_ = 0;
  markDone(job.document_);
}

void WorkerPool::handleEnd(Worker& worker) {
  int status = 0;
  reapWorker(worker.pid_, &status);
  worker.pid_ = -1;
  closeFd(worker.jobFd_);
  closeFd(worker.messageFd_);
  if (!worker.ready_) {
    // It reported why, if it could.
    fail("a worker could not start: " +
         describeEnd(status, setup_.memoryLimitMiB_));
    return;
  }

  // Past the pool's stop time every step is killed as it starts, and a
  // short one (a peer's) may be over before the kill lands: the step killed
  // for is the one that ran out of time, not an innocent worker's.
  const bool stopped = worker.killedFor_ != 0 && monotonicNanoseconds() >= stopAtNs_;
  const std::uint64_t running =
      stopped ? worker.killedFor_ : worker.progress_->running_.load();
  std::deque<Job> unfinished;
  unfinished.swap(worker.sent_);
  bool blamed = false;
  const bool killedInnocent =
      worker.distrusted_ || (worker.killedFor_ != 0 && worker.killedFor_ != running);
  if (running != 0 && !killedInnocent) {
    const std::uint32_t document = runningDocument(running);
    const std::uint32_t step = runningStep(running);
    const bool timedOut = worker.killedFor_ == running;
    const StepFailure failure = timedOut               ? StepFailure::TimedOut
                                : overMemoryCap(status) ? StepFailure::OverMemoryCap
                                                        : StepFailure::Crashed;
    const std::string detail =
        timedOut ? "still running after " + timeoutText_
                 : describeEnd(status, setup_.memoryLimitMiB_);
    for (auto job = unfinished.begin(); job != unfinished.end(); ++job) {
      if (job->document_ != document) continue;
      DocumentResult& result = resultOf(document);
      if (step == kReadingStep) {
        // No step of the library ran: the runner failed to read it.
        result.notRead_ = detail + " while read";
        unfinished.erase(job);
        markDone(document);
      } else if (step < setup_.steps_.size()) {
        job->ended_.push_back({step, failure, detail});
      }
      blamed = true;
      break;
    }
  }
  if (!blamed && ++failuresInARow_ >= kMaxFailuresInARow) {
    fail("workers keep ending without a result (last: " +
         describeEnd(status, setup_.memoryLimitMiB_) + ")");
    return;
  }
  // Jobs the worker did not finish go first to the next worker, in order;
  // run() starts its replacement.
  requeued_.insert(requeued_.begin(), unfinished.begin(), unfinished.end());
}

DocumentResult& WorkerPool::resultOf(std::size_t document) {
  Slot& slot = slots_[document - nextReported_];
  if (!slot.begun_) {
    slot.result_ =
        startResult(setup_.documents_->ref(document), profileNames_, setup_.peers_);
    slot.begun_ = true;
  }
  return slot.result_;
}

void WorkerPool::markDone(std::size_t document) {
  slots_[document - nextReported_].done_ = true;
  while (!slots_.empty() && slots_.front().done_) {
    (*documentDone_)(nextReported_++, slots_.front().result_);
    slots_.pop_front();
  }
}

void WorkerPool::stopWorker(Worker& worker) {
  if (worker.pid_ <= 0) return;
  // An idle worker ends at the end of its job pipe; a busy one (the run
  // failed) is killed.
  closeFd(worker.jobFd_);
  if (!worker.sent_.empty()) kill(worker.pid_, SIGKILL);
  reapWorker(worker.pid_, nullptr);
  worker.pid_ = -1;
  closeFd(worker.messageFd_);
}

void WorkerPool::fail(const std::string& error) {
  if (failed_) return;
  failed_ = true;
  error_ = error;
}

} // namespace conformance
