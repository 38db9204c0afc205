#include "support/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace conformance {

namespace {

// Fixed tables, so that the handler only reads memory and makes system
// calls. A run has at most a few temporaries at once: one per report file,
// one per finding being saved; at most --jobs' bound of workers.
constexpr int kSlots = 16;
char paths_[kSlots][PATH_MAX];
volatile sig_atomic_t live_[kSlots];

constexpr int kWorkerSlots = 1024;
volatile sig_atomic_t workers_[kWorkerSlots];

// The directory workers write temporaries in, and the start of their names:
// ".cr.<pid>." of the process that runs them.
volatile sig_atomic_t directoryFd_ = -1;
char prefix_[32];

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Set once, before any worker is forked: workers name their temporaries
// after their parent.
const char* runPrefix() {
  if (prefix_[0] == '\0')
    std::snprintf(prefix_, sizeof prefix_, ".cr.%ld.", static_cast<long>(getpid()));
  return prefix_;
}

bool startsWith(const char* name, const char* prefix) {
  for (; *prefix != '\0'; ++name, ++prefix)
    if (*name != *prefix) return false;
  return true;
}

// One pass over the directory; true when it removed a name, as removing
// while reading may let the pass miss one.
bool sweepOnce(int fd) {
  if (lseek(fd, 0, SEEK_SET) != 0) return false;
  alignas(dirent64) char buffer[4096];
  bool removed = false;
  for (;;) {
    const ssize_t count = getdents64(fd, buffer, sizeof buffer);
    if (count <= 0) return removed;
    for (ssize_t at = 0; at < count;) {
      const dirent64* entry = reinterpret_cast<const dirent64*>(buffer + at);
      if (startsWith(entry->d_name, prefix_) && unlinkat(fd, entry->d_name, 0) == 0)
        removed = true;
      at += entry->d_reclen;
    }
  }
}

// Async-signal-safe.
void sweep() {
  const int fd = directoryFd_;
  if (fd < 0 || prefix_[0] == '\0') return;
  for (int pass = 0; pass < 8 && sweepOnce(fd); ++pass) {
  }
}

void killWorkers() {
  for (int i = 0; i < kWorkerSlots; ++i)
    if (workers_[i] > 0) kill(workers_[i], SIGKILL);
  for (int i = 0; i < kWorkerSlots; ++i)
    if (workers_[i] > 0) waitpid(workers_[i], nullptr, 0);
}

void removeAndDie(int signal) {
  // Workers first: none may write a temporary once the sweep has passed.
  killWorkers();
  sweep();
  for (int i = 0; i < kSlots; ++i)
    if (live_[i]) unlink(paths_[i]);
  // Ends by the signal itself: the caller sees 128 + signal.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  raise(signal);
}

// Signals held while the tables and the processes or files disagree.
class SignalsHeld {
public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : kSignals) sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() {
    const int saved = errno;
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved;
  }

private:
  sigset_t previous_;
};

void forget(const std::string& path) {
  for (int i = 0; i < kSlots; ++i)
    if (live_[i] && path == paths_[i]) live_[i] = 0;
}

// A worker's own start: the parent's registrations and handler are not its.
void startChild() {
  for (int i = 0; i < kSlots; ++i) live_[i] = 0;
  for (int i = 0; i < kWorkerSlots; ++i) workers_[i] = 0;
  if (directoryFd_ >= 0) close(directoryFd_);
  directoryFd_ = -1;
  for (int signal : kSignals) ::signal(signal, SIG_DFL);
}

} // namespace

void removeTemporariesOnSignals() {
  runPrefix();
  struct sigaction action {};
  action.sa_handler = removeAndDie;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

int createTemporary(const std::string& directory, std::string& path) {
  // Not derived from the target's name, which may be near NAME_MAX already.
  path = directory.empty() ? std::string() : directory + "/";
  path += std::string(runPrefix()) + "XXXXXX";
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  SignalsHeld held;
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (live_[i]) continue;
    std::memcpy(paths_[i], path.c_str(), path.size() + 1);
    live_[i] = 1;
    break;
  }
  return fd;
}

bool renameTemporary(const std::string& path, const std::string& target) {
  SignalsHeld held;
  if (rename(path.c_str(), target.c_str()) != 0) return false;
  forget(path);
  return true;
}

void removeTemporary(const std::string& path) {
  SignalsHeld held;
  unlink(path.c_str());
  forget(path);
}

pid_t forkWorker() {
  runPrefix();
  SignalsHeld held;
  int slot = 0;
  while (slot < kWorkerSlots && workers_[slot] != 0) ++slot;
  if (slot == kWorkerSlots) {
    errno = EAGAIN;
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) startChild();
  if (pid > 0) workers_[slot] = pid;
  return pid;
}

void reapWorker(pid_t pid, int* status) {
  SignalsHeld held;
  while (waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
  for (int i = 0; i < kWorkerSlots; ++i)
    if (workers_[i] == pid) workers_[i] = 0;
}

bool holdWorkerDirectory(const std::string& directory) {
  releaseWorkerDirectory();
  if (directory.empty()) return true;
  runPrefix();
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  SignalsHeld held;
  directoryFd_ = fd;
  return true;
}

void releaseWorkerDirectory() {
  SignalsHeld held;
  if (directoryFd_ >= 0) close(directoryFd_);
  directoryFd_ = -1;
}

void removeWorkerTemporaries() {
  SignalsHeld held;
  sweep();
}

} // namespace conformance
