#include "inputs/document_list.h"

#include "inputs/generator/generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace conformance {

namespace {

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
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

} // namespace

DocumentList::DocumentList(std::vector<DocumentRef> files)
    : files_(std::move(files)) {}

DocumentList::DocumentList(std::uint64_t seed, std::uint64_t count)
    : generated_(true), seed_(seed), count_(count) {}

std::size_t DocumentList::size() const {
  if (selected_) return selection_.size();
  return static_cast<std::size_t>(unsplitSize());
}

std::uint64_t DocumentList::unsplitSize() const {
  return generated_ ? count_ : files_.size();
}

void DocumentList::keepOnly(std::vector<std::uint64_t> unsplitIndices) {
  selection_ = std::move(unsplitIndices);
  selected_ = true;
}

std::uint64_t DocumentList::unsplitIndex(std::size_t index) const {
  return selected_ ? selection_[index] : index;
}

DocumentRef DocumentList::ref(std::size_t position) const {
  const std::uint64_t index = unsplitIndex(position);
  if (!generated_) return files_[index];
  // No prefix: the reference's verdict is the expectation.
  DocumentRef document;
  document.file_ = generatedName(seed_, index);
  return document;
}

bool DocumentList::read(std::size_t position, std::string& bytes,
                        std::string& error) const {
  const std::uint64_t index = unsplitIndex(position);
  if (!generated_) {
    const std::string& path = files_[index].path_;
    if (readFile(path, bytes, error)) return true;
    error = "cannot read " + path + ": " + error;
    return false;
  }
  bytes = generatedDocument(seed_, index).bytes_;
  return true;
}

} // namespace conformance
