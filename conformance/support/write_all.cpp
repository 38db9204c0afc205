/*
 * Counts the bytes written so far, so that each pass resumes after a short write; empty input
 * succeeds without a call.
 */
#include "support/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace conformance {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    // A zero return is no error to the system, so errno is set here.
    if (count == 0) {
      errno = EIO;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

} // namespace conformance
