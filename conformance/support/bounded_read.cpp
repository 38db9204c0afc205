/*
 * Reads a file whole through one open descriptor, so that the checks and the reads concern the
 * same file even if the path is renamed meanwhile. The type and the reported size are checked
 * first, then readToEnd applies the limit to the bytes that really arrive, and a second fstat
 * shows whether the length changed. After a failure bytes may hold part of the content, so callers
 * must go by the return value.
 */
#include "support/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace conformance {

namespace {

// Closes the descriptor on every way out of the reader. It cannot be copied, as two owners would
// close the same number twice; a negative value from a failed open is not closed.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

bool failWith(std::string& error, const std::string& why) {
  error = why;
  return false;
}

std::string overLimit(std::uint64_t maxBytes) {
  return "larger than the read limit of " + sizeText(maxBytes);
}

// Reads to end of file, at most maxBytes + 1 bytes: one more than allowed
// shows the file is too large.
bool readToEnd(int fd, std::uint64_t maxBytes, std::string& bytes,
               std::string& error, const std::function<void()>& afterBlock) {
  char buffer[65536];
  for (;;) {
    // With a limit of 10 and 10 bytes held, room is 1: the next read gives 0 at end of file, or an
    // 11th byte that fails the check below. Room never falls to 0, where read would return 0 and
    // look like end of file. maxBytes must be below the type's maximum, or the sum wraps to 0.
    const std::uint64_t room = maxBytes + 1 - bytes.size();
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, room));
    const ssize_t count = read(fd, buffer, want);
    // A signal came before any byte was read; nothing is lost by trying again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return failWith(error, std::strerror(errno));
    if (count == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(count));
    if (bytes.size() > maxBytes) return failWith(error, overLimit(maxBytes));
    if (afterBlock) afterBlock();
  }
}

} // namespace

bool readRegularFile(const std::string& path, std::uint64_t maxBytes,
                     std::string& bytes, std::string& error) {
  return readRegularFile(path, maxBytes, bytes, error, {});
}

bool readRegularFile(const std::string& path, std::uint64_t maxBytes,
                     std::string& bytes, std::string& error,
                     const std::function<void()>& afterBlock) {
  bytes.clear();
  // O_NONBLOCK: a FIFO put in the file's place must not block the open.
  FileDescriptor file(
      open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return failWith(error, std::strerror(errno));
  struct stat before;
  if (fstat(file.get(), &before) != 0)
    return failWith(error, std::strerror(errno));
  if (S_ISDIR(before.st_mode)) return failWith(error, "a directory");
  if (!S_ISREG(before.st_mode)) return failWith(error, "not a regular file");
  // Refused here, before reserve would ask for memory of that size.
  if (static_cast<std::uint64_t>(before.st_size) > maxBytes)
    return failWith(error, overLimit(maxBytes) + " (" +
                               std::to_string(before.st_size) + " bytes)");
  // The flag was wanted for the open alone; reads go back to blocking mode.
  const int flags = fcntl(file.get(), F_GETFL);
  if (flags >= 0) fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  bytes.reserve(static_cast<std::size_t>(before.st_size));
  if (!readToEnd(file.get(), maxBytes, bytes, error, afterBlock)) return false;
  // A size of 0 is what /proc's files say: only what was read counts.
  struct stat after;
  if (fstat(file.get(), &after) != 0)
    return failWith(error, std::strerror(errno));
  // With 100 bytes reported both times but 90 read, the file is refused; with 0 reported both
  // times the comparison is left out.
  const bool sized = before.st_size != 0 || after.st_size != 0;
  if (sized && (static_cast<std::uint64_t>(after.st_size) != bytes.size() ||
                after.st_size != before.st_size))
    return failWith(error, "changed size while read (" +
                               std::to_string(before.st_size) + " bytes, then " +
                               std::to_string(bytes.size()) + " read)");
  return true;
}

// Picks the largest unit that divides evenly: 2^30 bytes give "1 GiB", 1536 MiB stay "1536 MiB".
// Zero divides by every unit, so it is kept out of both tests and gives "0 bytes".
std::string sizeText(std::uint64_t bytes) {
  const std::uint64_t mib = std::uint64_t(1) << 20;
  if (bytes != 0 && bytes % (mib << 10) == 0)
    return std::to_string(bytes / (mib << 10)) + " GiB";
  if (bytes != 0 && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
  return std::to_string(bytes) + " bytes";
}

} // namespace conformance
