#include "support/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace conformance {

namespace {

// A hidden name beside the target, made unique by mkstemp.
int createTemporary(const std::string& path, std::string& temporary,
                    std::string& error) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    error = "cannot write " + path + ": it is a directory";
    return -1;
  }
  const std::size_t slash = path.find_last_of('/');
  const std::string directory =
      slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  temporary = directory + "." + name + ".XXXXXX";
  std::vector<char> buffer(temporary.begin(), temporary.end());
  buffer.push_back('\0');
  const int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return -1;
  }
  temporary = buffer.data();
  return fd;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string& error) {
  std::string temporary;
  const int fd = createTemporary(path, temporary, error);
  if (fd < 0) return false;
  // mkstemp makes the file private; give it the mode a new file gets.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  bool ok = true;
  while (ok && written < content.size()) {
    const ssize_t count = write(fd, content.data() + written, content.size() - written);
    if (count < 0 && errno == EINTR) continue;
    ok = count > 0;
    if (ok) written += static_cast<std::size_t>(count);
  }
  ok = ok && fsync(fd) == 0;
  const int writeErrno = errno;
  ok = close(fd) == 0 && ok;
  if (ok && rename(temporary.c_str(), path.c_str()) == 0) return true;
  error = "cannot write " + path + ": " + std::strerror(ok ? errno : writeErrno);
  unlink(temporary.c_str());
  return false;
}

bool checkWritable(const std::string& path, std::string& error) {
  std::string temporary;
  const int fd = createTemporary(path, temporary, error);
  if (fd < 0) return false;
  close(fd);
  unlink(temporary.c_str());
  return true;
}

} // namespace conformance
