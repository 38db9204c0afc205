/*
 * Runs the worker's side of the job exchange: it sets its limits, builds the step runner once,
 * reports Ready, then reads fixed-size jobs from one descriptor and answers on another. Each
 * document is read whole, run through the steps and sent back as one Result message. Progress is
 * marked from the start of reading. A failure ends the process with an exit status, in some cases
 * after a message that says why.
 */
#include "worker.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through the macro below; the two definitions are
// identical, so both may apply.
#define CONFORMANCE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CONFORMANCE_ASAN 1
#endif

namespace conformance {

namespace {

// A zero count is a failure too, so the loop cannot spin without progress.
bool writeAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

// On failure error holds only the system's reason; the caller adds the path.
bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    // A file of exactly 65536 bytes takes a second read, which returns 0, appends nothing and ends
    // the loop.
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      // Taken before close, which may change errno.
      error = std::strerror(errno);
      close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
    // A regular file reads short only at its end.
    if (static_cast<std::size_t>(count) < sizeof buffer) break;
  }
  close(fd);
  return true;
}

// No core files from crashing documents; a cap on the address space, so a
// document that makes a reader allocate without end fails with bad_alloc.
void setLimits(std::uint64_t memoryLimitMiB) {
  rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // Zero means no cap. AddressSanitizer reserves more address space than a cap would leave it.
  if (memoryLimitMiB != 0 && !underAddressSanitizer()) {
    rlimit cap;
    // The shift turns MiB into bytes: 512 becomes 536870912.
    cap.rlim_cur = cap.rlim_max = static_cast<rlim_t>(memoryLimitMiB) << 20;
    setrlimit(RLIMIT_AS, &cap);
  }
}

// A document larger than the memory cap allows ends the worker as a step
// over the cap would.
bool readDocument(const std::string& path, std::string& bytes,
                  std::string& error) {
  try {
    return readFile(path, bytes, error);
  } catch (const std::bad_alloc&) {
    _exit(kMemoryLimitExit);
  }
}

void sendText(int messageFd, MessageKind kind, std::uint32_t document,
              const std::string& text) {
  WorkerMessage message;
  message.kind_ = kind;
  message.document_ = document;
  message.text_ = text;
  std::string bytes;
  appendMessage(message, bytes);
  writeAll(messageFd, bytes);
}

} // namespace

bool underAddressSanitizer() {
#ifdef CONFORMANCE_ASAN
  return true;
#else
  return false;
#endif
}

// Does not return: each way out is _exit, which runs no destructors or exit handlers.
void runWorker(const WorkerSetup& setup, int jobFd, int messageFd,
               WorkerProgress& progress) {
#ifdef __linux__
  // A worker never outlives the run.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
  // An ignored SIGPIPE would be inherited through fork.
  signal(SIGPIPE, SIG_DFL);
  // Comes before the runner is made, so that its allocations fall under the cap as well.
  setLimits(setup.memoryLimitMiB_);

  std::unique_ptr<StepRunner> runner;
  try {
    runner = std::make_unique<StepRunner>(setup.profiles_, setup.steps_);
  } catch (const std::exception& exception) {
    sendText(messageFd, MessageKind::StartFailed, 0,
             std::string("cannot make the readers: ") + exception.what());
    _exit(1);
  } catch (...) {
    sendText(messageFd, MessageKind::StartFailed, 0,
             "cannot make the readers: unknown exception");
    _exit(1);
  }
  sendText(messageFd, MessageKind::Ready, 0, std::string());

  const std::vector<DocumentRef>& documents = *setup.documents_;
  // Reused from document to document.
  WorkerMessage message;
  message.kind_ = MessageKind::Result;
  // One slot per profile, sized once and reset for each document.
  message.result_.outcomes_.resize(setup.profiles_.size());
  std::string jobs;
  std::string bytes;
  std::string out;
  std::string error;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(jobFd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) _exit(0);
    jobs.append(buffer, static_cast<std::size_t>(count));
    std::size_t taken = 0;
    // A read may end inside a job. If a job took 12 bytes, 30 bytes would give two jobs and leave
    // 6 for the next read to complete.
    for (; jobs.size() - taken >= kJobSize; taken += kJobSize) {
      const Job job = readJob(jobs.data() + taken);
      // The index comes from the pipe and must be checked before it selects a document.
      if (job.document_ >= documents.size()) _exit(2);
      const DocumentRef& document = documents[job.document_];
      progress.start(job.document_, kReadingStep);
      if (!readDocument(document.path_, bytes, error)) {
        progress.stop();
        sendText(messageFd, MessageKind::ReadFailed, job.document_,
                 "cannot read " + document.path_ + ": " + error);
        _exit(1);
      }
      message.document_ = job.document_;
      DocumentResult& result = message.result_;
      result.size_ = bytes.size();
      // Copies at most kHeadSize bytes, while size_ keeps the full length.
      result.head_.assign(bytes, 0, kHeadSize);
      // The message is reused, so without this reset a skipped step could show the previous
      // document's outcome.
      for (ProfileOutcome& outcome : result.outcomes_) outcome = ProfileOutcome();
      result.roundTrip_ = RoundTrip();
      // On false the worker ends without sending a Result for this document.
      if (!runner->runDocument(job.document_, bytes, job.skippedSteps_, result,
                               &progress))
        _exit(kMemoryLimitExit);
      out.clear();
      appendMessage(message, out);
      if (!writeAll(messageFd, out)) _exit(1);
    }
    // Drops only the jobs already run; a partial one stays at the front.
    jobs.erase(0, taken);
  }
}

} // namespace conformance
