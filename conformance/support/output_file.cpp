#include "support/output_file.h"

#include "support/temporary_files.h"
#include "support/write_all.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace conformance {

namespace {

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

// Follows symbolic links to the name the write replaces, which may not
// exist yet (a dangling link is written through).
bool followLinks(const std::string& path, std::string& final,
                 std::string& error) {
  final = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat status;
    if (lstat(final.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
      return true;
    char buffer[PATH_MAX];
    const ssize_t length = readlink(final.c_str(), buffer, sizeof buffer - 1);
    if (length < 0) {
      error = failure(path, errno);
      return false;
    }
    const std::string link(buffer, static_cast<std::size_t>(length));
    const std::string directory = directoryOf(final);
    final = link[0] == '/' || directory.empty() ? link : directory + "/" + link;
  }
  error = failure(path, ELOOP);
  return false;
}

// The mode the replaced file keeps, or the one a new file gets.
mode_t finalMode(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
    return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// In a sticky directory only the owner of a file or of the directory may
// replace it (root aside); rename would fail after the run.
bool stickyAllows(const std::string& path) {
  struct stat file;
  struct stat directory;
  const std::string parent = directoryOf(path);
  if (stat(path.c_str(), &file) != 0 ||
      stat(parent.empty() ? "." : parent.c_str(), &directory) != 0)
    return true;
  const uid_t user = geteuid();
  return !(directory.st_mode & S_ISVTX) || user == 0 ||
         file.st_uid == user || directory.st_uid == user;
}

// A temporary beside the final file, with the final file's mode, holding
// content and flushed to disk. Empty path on failure, errno set.
std::string writeTemporary(const std::string& final, const std::string& content) {
  std::string temporary;
  const int fd = createTemporary(directoryOf(final), temporary);
  if (fd < 0) return std::string();
  bool ok = fchmod(fd, finalMode(final)) == 0 && writeAll(fd, content) &&
            fsync(fd) == 0;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok) return temporary;
  removeTemporary(temporary);
  errno = saved;
  return std::string();
}

bool writeStream(const OutputTarget& target, const std::string& content) {
  if (target.kind_ == OutputKind::StandardOutput)
    return writeAll(STDOUT_FILENO, content);
  // A FIFO's open waits for its reader.
  int fd;
  do {
    fd = open(target.path_.c_str(), O_WRONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  bool ok = writeAll(fd, content);
  const int saved = errno;
  ok = close(fd) == 0 && ok;
  if (!ok && saved != 0) errno = saved;
  return ok;
}

// A rename is on disk once its directory is; a file system that cannot
// sync a directory (EINVAL) has nothing more to do.
bool syncDirectory(const std::string& directory) {
  const int fd = open(directory.empty() ? "." : directory.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  close(fd);
  errno = saved;
  return ok;
}

void removeAll(const std::vector<std::string>& temporaries) {
  for (const std::string& temporary : temporaries)
    if (!temporary.empty()) removeTemporary(temporary);
}

// Each directory a file was renamed into, once.
bool syncDirectories(const std::vector<OutputFile>& outputs,
                     const std::vector<OutputTarget>& targets, std::string& error) {
  std::vector<std::string> synced;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (targets[i].kind_ != OutputKind::File) continue;
    const std::string directory = directoryOf(targets[i].path_);
    if (std::find(synced.begin(), synced.end(), directory) != synced.end()) continue;
    if (!syncDirectory(directory)) {
      error = failure(outputs[i].path_, errno);
      return false;
    }
    synced.push_back(directory);
  }
  return true;
}

} // namespace

bool resolveOutput(const std::string& path, OutputTarget& target,
                   std::string& error) {
  target = OutputTarget();
  if (path == "-") {
    target.kind_ = OutputKind::StandardOutput;
    target.path_ = path;
    return true;
  }
  if (!followLinks(path, target.path_, error)) return false;
  struct stat status;
  if (stat(target.path_.c_str(), &status) != 0) {
    // A new file; the parent must take it.
    if (errno == ENOENT) return true;
    error = failure(path, errno);
    return false;
  }
  if (S_ISDIR(status.st_mode)) {
    error = "cannot write " + path + ": it is a directory";
    return false;
  }
  if (!S_ISREG(status.st_mode)) {
    target.kind_ = OutputKind::Stream;
    target.path_ = path;
  }
  return true;
}

bool checkOutput(const std::string& path, std::string& error) {
  OutputTarget target;
  if (!resolveOutput(path, target, error)) return false;
  if (target.kind_ == OutputKind::StandardOutput) return true;
  // Opening a FIFO now would wait for its reader; a device takes the right.
  if (target.kind_ == OutputKind::Stream) {
    if (access(target.path_.c_str(), W_OK) == 0) return true;
    error = failure(path, errno);
    return false;
  }
  // An existing file must be writable by this user, not only replaceable.
  const int fd = open(target.path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) close(fd);
  if (fd < 0 && errno != ENOENT) {
    error = failure(path, errno);
    return false;
  }
  if (!stickyAllows(target.path_)) {
    error = failure(path, EPERM) + " (owned by another user in a sticky directory)";
    return false;
  }
  const std::string temporary = writeTemporary(target.path_, std::string());
  if (temporary.empty()) {
    error = failure(path, errno);
    return false;
  }
  removeTemporary(temporary);
  return true;
}

bool replaceFile(const std::string& path, const std::string& content,
                 std::string& error) {
  const std::string temporary = writeTemporary(path, content);
  if (!temporary.empty() && renameTemporary(temporary, path)) {
    if (syncDirectory(directoryOf(path))) return true;
    error = std::strerror(errno);
    return false;
  }
  error = std::strerror(errno);
  if (!temporary.empty()) removeTemporary(temporary);
  return false;
}

bool writeOutputs(const std::vector<OutputFile>& outputs, std::string& error) {
  std::vector<OutputTarget> targets(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i)
    if (!resolveOutput(outputs[i].path_, targets[i], error)) return false;
  std::vector<std::string> temporaries(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (targets[i].kind_ != OutputKind::File) continue;
    temporaries[i] = writeTemporary(targets[i].path_, outputs[i].content_);
    if (temporaries[i].empty()) {
      error = failure(outputs[i].path_, errno);
      removeAll(temporaries);
      return false;
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (targets[i].kind_ == OutputKind::File) continue;
    if (!writeStream(targets[i], outputs[i].content_)) {
      error = failure(outputs[i].path_, errno);
      removeAll(temporaries);
      return false;
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (temporaries[i].empty()) continue;
    if (!renameTemporary(temporaries[i], targets[i].path_)) {
      error = failure(outputs[i].path_, errno);
      removeAll(temporaries);
      return false;
    }
    temporaries[i].clear();
  }
  return syncDirectories(outputs, targets, error);
}

} // namespace conformance
