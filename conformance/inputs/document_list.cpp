#include "inputs/document_list.h"

#include "inputs/generator/generator.h"
#include "support/bounded_read.h"
#include "support/digest.h"

namespace conformance {

namespace {

// What identity mixes in for a document no one could read in full.
const char kNotRead[] = "not read";

} // namespace

DocumentList::DocumentList(std::vector<DocumentRef> files)
    : files_(std::move(files)) {}

DocumentList::DocumentList(std::uint64_t seed, std::uint64_t count)
    : generated_(true), seed_(seed), count_(count) {}

DocumentList::DocumentList(std::vector<DocumentRef> refs,
                           std::vector<std::string> held)
    : files_(std::move(refs)), held_(std::move(held)), holding_(true) {}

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
  document.key_ = document.file_;
  return document;
}

bool DocumentList::read(std::size_t position, std::string& bytes,
                        std::string& error) const {
  return readUnsplit(unsplitIndex(position), bytes, error);
}

bool DocumentList::readUnsplit(std::uint64_t index, std::string& bytes,
                               std::string& error) const {
  if (holding_) {
    bytes = held_[index];
    return true;
  }
  if (!generated_) {
    const DocumentRef& file = files_[index];
    if (!file.unreadable_.empty()) {
      error = file.unreadable_;
      return false;
    }
    if (!readRegularFile(file.path_, maxBytes_, bytes, error)) return false;
    // A size of 0 is what /proc's files say.
    if (file.listedSize_ != 0 && bytes.size() != file.listedSize_) {
      error = "changed size since the run listed it (" +
              std::to_string(file.listedSize_) + " bytes, then " +
              std::to_string(bytes.size()) + ")";
      return false;
    }
    return true;
  }
  bytes = generatedDocument(seed_, index).bytes_;
  return true;
}

// The digest of the unsplit run's document `index` as a worker measured it,
// or of the bytes read here; kNotRead when it cannot be read in full.
std::string DocumentList::contentOf(std::uint64_t index,
                                    const Measured& measured) const {
  if (measured) return digestText(*measured);
  std::string bytes;
  std::string error;
  if (!readUnsplit(index, bytes, error)) return kNotRead;
  return digestText(digestOf(bytes));
}

std::string DocumentList::identity(const std::vector<Measured>& digests) const {
  if (generated_)
    return "generated: seed " + std::to_string(seed_) + ", " +
           std::to_string(count_) + " documents";
  const Measured unmeasured;
  std::uint64_t digest = kDigestStart;
  std::size_t position = 0;
  for (std::uint64_t index = 0; index < files_.size(); ++index) {
    const DocumentRef& file = files_[index];
    const bool kept =
        position < digests.size() && unsplitIndex(position) == index;
    mixField(file.key_, digest);
    mixField(std::to_string(file.listedSize_), digest);
    mixField(contentOf(index, kept ? digests[position++] : unmeasured), digest);
  }
  return "files: " + std::to_string(files_.size()) + " documents, names, "
         "sizes and contents " + digestText(digest);
}

} // namespace conformance
