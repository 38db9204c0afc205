#include "support/temporary_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace conformance {

namespace {

// A fixed table, so that the handler only reads memory and calls unlink.
// A run has at most a few temporaries at once: one per report file, one per
// finding being saved.
constexpr int kSlots = 16;
char paths_[kSlots][PATH_MAX];
volatile sig_atomic_t live_[kSlots];

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void removeAndDie(int signal) {
  for (int i = 0; i < kSlots; ++i)
    if (live_[i]) unlink(paths_[i]);
  // Ends by the signal itself: the caller sees 128 + signal, and workers
  // end with the parent (PR_SET_PDEATHSIG).
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(signal, &action, nullptr);
  raise(signal);
}

// Signals held while the table and the file system disagree.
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

} // namespace

void removeTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = removeAndDie;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

int createTemporary(const std::string& directory, std::string& path) {
  // Not derived from the target's name, which may be near NAME_MAX already.
  path = directory.empty() ? std::string() : directory + "/";
  path += ".cr.XXXXXX";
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

} // namespace conformance
