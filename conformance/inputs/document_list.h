// The documents of a run: files found under the command line's PATHs, or
// the --generate set, which holds nothing but its seed and size: each
// worker makes the documents it is given from the seed and the index.
#ifndef CONFORMANCE_DOCUMENT_LIST_H_INCLUDED
#define CONFORMANCE_DOCUMENT_LIST_H_INCLUDED

#include "model/document.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace conformance {

// The read limit of a run without --max-document-size, in MiB.
constexpr std::uint64_t kDefaultMaxDocumentMiB = 1024;

class DocumentList {
public:
  DocumentList() = default;
  explicit DocumentList(std::vector<DocumentRef> files);
  // Documents 0 .. count-1 of generatedDocument(seed, index).
  DocumentList(std::uint64_t seed, std::uint64_t count);
  // Documents held in memory, each with its name and expectation: the
  // candidates --minimize tries.
  DocumentList(std::vector<DocumentRef> refs, std::vector<std::string> held);

  // Positions 0 .. size()-1; a shard keeps some of the unsplit run's.
  std::size_t size() const;
  bool generated() const { return generated_; }
  std::uint64_t seed() const { return seed_; }

  // Keeps only the documents at these positions of the unsplit run, in
  // increasing order (a shard's share). The positions are renumbered from 0;
  // unsplitIndex tells a position's place in the unsplit run.
  void keepOnly(std::vector<std::uint64_t> unsplitIndices);
  std::uint64_t unsplitIndex(std::size_t index) const;
  std::uint64_t unsplitSize() const;

  // The document's name and expectation (and path, for a file).
  DocumentRef ref(std::size_t index) const;

  // Its bytes: the file read, or the document made. False with the reason
  // when the file cannot be read in full: not a regular file, over the read
  // limit, a size other than the one listed. May throw std::bad_alloc.
  bool read(std::size_t index, std::string& bytes, std::string& error) const;

  // Files larger than this are not read (bounded_read.h).
  void setMaxBytes(std::uint64_t maxBytes) { maxBytes_ = maxBytes; }

  // A document's digest (digest.h) as its worker measured it; none for a
  // document it could not read.
  using Measured = std::optional<std::uint64_t>;

  // What makes the unsplit run's document list, in one line: the
  // generator's seed and count, or a digest of every file's name (key),
  // listed size and contents. `digests` holds one per position, what the
  // workers measured; the files of other shards, and those not measured,
  // are read here. Shards of one run have the same.
  std::string identity(const std::vector<Measured>& digests) const;

private:
  bool readUnsplit(std::uint64_t index, std::string& bytes,
                   std::string& error) const;
  std::string contentOf(std::uint64_t index, const Measured& measured) const;

  std::vector<DocumentRef> files_;
  std::uint64_t maxBytes_ = kDefaultMaxDocumentMiB << 20;
  std::vector<std::string> held_;         // the bytes of held documents
  bool holding_ = false;
  bool generated_ = false;
  std::uint64_t seed_ = 0;
  std::uint64_t count_ = 0;
  bool selected_ = false;                 // keepOnly was called
  std::vector<std::uint64_t> selection_;  // unsplit positions kept
};

} // namespace conformance

#endif // CONFORMANCE_DOCUMENT_LIST_H_INCLUDED
