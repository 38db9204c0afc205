/*
 * Serves a run's documents by position, whether they are files, bytes held in memory or made from
 * a seed. ref and read first translate the position through unsplitIndex, so a shard numbers its
 * share from 0 while the storage and the generator keep the unsplit numbering. keepOnly sets that
 * share; identity ignores it, so the shards of one run describe the same list.
 */
#include "inputs/document_list.h"

#include "inputs/generator/generator.h"
#include "support/bounded_read.h"
#include "support/digest.h"


namespace conformance {

namespace {

// The run's document list in a few bytes.
void mix(const std::string& bytes, std::uint64_t& hash) {
  mixDigest(bytes, hash);
  mixDigest(std::string(1, '\xFF'), hash);  // ends the field: "ab","c" and "a","bc" differ
}

// Fixed width, filled from the lowest digit backwards: 255 gives 00000000000000ff.
std::string hexText(std::uint64_t value) {
  static const char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[i] = digits[value & 0xF];
  return text;
}

} // namespace

DocumentList::DocumentList(std::vector<DocumentRef> files)
    : files_(std::move(files)) {}

DocumentList::DocumentList(std::uint64_t seed, std::uint64_t count)
    : generated_(true), seed_(seed), count_(count) {}

// The two vectors run in parallel: ref describes document i from refs and read takes its bytes
// from held, so both need the same length.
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

// Nothing is checked here: each index must be below unsplitSize(). An empty share is valid, which
// is why selected_ is a flag of its own and not read off selection_ being empty.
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
  const std::uint64_t index = unsplitIndex(position);
  if (holding_) {
    bytes = held_[index];
    return true;
  }
  if (!generated_) {
    const DocumentRef& file = files_[index];
    // The reason found while collecting is passed on and the path is not opened.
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
  // Made anew from the seed and the unsplit index on each call, so a shard gets the same bytes for
  // a document as the whole run would.
  bytes = generatedDocument(seed_, index).bytes_;
  return true;
}

std::string DocumentList::identity() const {
  if (generated_)
    return "generated: seed " + std::to_string(seed_) + ", " +
           std::to_string(count_) + " documents";
  std::uint64_t hash = kDigestStart;
  for (const DocumentRef& file : files_) {
    mix(file.key_, hash);
    mix(std::to_string(file.listedSize_), hash);
  }
  return "files: " + std::to_string(files_.size()) + " documents, names and "
         "sizes " + hexText(hash);
}

} // namespace conformance
