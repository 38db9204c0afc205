// write, fsync, fdatasync, rename and renameat over the C library's, to see
// in what order a program makes its files durable and what it does when one
// of them fails. Only calls on paths under IO_SHIM_WATCH (absolute, without
// links) count; each is numbered by its kind (fdatasync counts as fsync,
// renameat as rename) and, when IO_SHIM_LOG names a file, appended there as
// "KIND NUMBER PATH[ TARGET]". IO_SHIM_FAIL=KIND:NUMBER makes that call fail
// with EIO instead of running; IO_SHIM_KILL=KIND:NUMBER ends the process by
// SIGKILL there, as a crash in the middle of a save would. Counts are a process's own: a forked child
// goes on from its parent's.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kWrite, kFsync, kRename, kKinds };
const char* const kNames[kKinds] = {"write", "fsync", "rename"};
std::atomic<long> counts_[kKinds];

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using Write = ssize_t (*)(int, const void*, size_t);

ssize_t realWrite(int fd, const void* bytes, size_t size) {
  static const Write original = next<Write>("write");
  return original(fd, bytes, size);
}

// PATH made absolute against the working directory (not normalised).
bool absolute(const char* path, char (&out)[PATH_MAX]) {
  if (path[0] == '/') return std::snprintf(out, PATH_MAX, "%s", path) < PATH_MAX;
  char directory[PATH_MAX];
  if (getcwd(directory, sizeof directory) == nullptr) return false;
  return std::snprintf(out, PATH_MAX, "%s/%s", directory, path) < PATH_MAX;
}

bool fdPath(int fd, char (&out)[PATH_MAX]) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, out, PATH_MAX - 1);
  if (length < 0) return false;
  out[length] = '\0';
  return true;
}

bool watched(const char* path) {
  static const char* const watch = std::getenv("IO_SHIM_WATCH");
  if (watch == nullptr || *watch == '\0') return false;
  const std::size_t length = std::strlen(watch);
  return std::strncmp(path, watch, length) == 0 &&
         (path[length] == '\0' || path[length] == '/');
}

bool chosen(const char* fail, Kind kind, long number) {
  if (fail == nullptr) return false;
  const std::size_t length = std::strlen(kNames[kind]);
  return std::strncmp(fail, kNames[kind], length) == 0 && fail[length] == ':' &&
         std::atol(fail + length + 1) == number;
}

void log(Kind kind, long number, const char* path, const char* target) {
  static const char* const file = std::getenv("IO_SHIM_LOG");
  if (file == nullptr || *file == '\0') return;
  char line[3 * PATH_MAX];
  const int length = std::snprintf(line, sizeof line, "%s %ld %s%s%s\n", kNames[kind],
                                   number, path, target ? " " : "", target ? target : "");
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof line) return;
  const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  // One write of one line: the lines of several processes do not mix.
  (void)realWrite(fd, line, static_cast<std::size_t>(length));
  close(fd);
}

// Counts and logs a call on a watched path; true when it must fail.
bool intercept(Kind kind, const char* path, const char* target = nullptr) {
  if (!watched(path)) return false;
  const long number = ++counts_[kind];
  log(kind, number, path, target);
  static const char* const killAt = std::getenv("IO_SHIM_KILL");
  if (chosen(killAt, kind, number)) raise(SIGKILL);
  static const char* const failAt = std::getenv("IO_SHIM_FAIL");
  if (!chosen(failAt, kind, number)) return false;
  errno = EIO;
  return true;
}

bool interceptFd(Kind kind, int fd) {
  const int saved = errno;
  char path[PATH_MAX];
  const bool known = fdPath(fd, path);
  errno = saved;
  return known && intercept(kind, path);
}

bool interceptRename(int fromDirectory, int toDirectory, const char* from, const char* to) {
  const int saved = errno;
  char source[PATH_MAX];
  char target[PATH_MAX];
  // Relative to a directory descriptor other than the working directory's:
  // not followed, as this program's callers do not use one.
  const bool known = fromDirectory == AT_FDCWD && toDirectory == AT_FDCWD &&
                     absolute(from, source) && absolute(to, target);
  errno = saved;
  return known && intercept(kRename, source, target);
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t size) {
  if (interceptFd(kWrite, fd)) return -1;
  return realWrite(fd, bytes, size);
}

int fsync(int fd) {
  static const auto original = next<int (*)(int)>("fsync");
  return interceptFd(kFsync, fd) ? -1 : original(fd);
}

int fdatasync(int fd) {
  static const auto original = next<int (*)(int)>("fdatasync");
  return interceptFd(kFsync, fd) ? -1 : original(fd);
}

int rename(const char* from, const char* to) {
  static const auto original = next<int (*)(const char*, const char*)>("rename");
  return interceptRename(AT_FDCWD, AT_FDCWD, from, to) ? -1 : original(from, to);
}

int renameat(int fromDirectory, const char* from, int toDirectory, const char* to) {
  static const auto original =
      next<int (*)(int, const char*, int, const char*)>("renameat");
  if (interceptRename(fromDirectory, toDirectory, from, to)) return -1;
  return original(fromDirectory, from, toDirectory, to);
}

} // extern "C"
