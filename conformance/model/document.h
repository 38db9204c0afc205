// A document of the run: a file the workers read, or one they generate, and
// what RFC 8259 asks of it according to its name.
#ifndef CONFORMANCE_DOCUMENT_H_INCLUDED
#define CONFORMANCE_DOCUMENT_H_INCLUDED

#include "model/results.h"

#include <cstdint>
#include <string>
#include <vector>

namespace conformance {

struct DocumentRef {
  std::string path_;               // as the workers open it; empty: generated
  std::string file_;               // the name, without directory
  Expectation expected_ = Expectation::Either;
  // The name's prefix (y_, n_, i_, r_) gave expected_; without one, the
  // reference parser's verdict decides it.
  bool expectedByName_ = false;
  // r_: the compact writer must print the document back byte for byte.
  bool exactText_ = false;
  // Its name relative to the PATH it was found under (with that PATH in
  // front when the run has several): what a baseline is matched by.
  std::string key_;
  // The size stat gave when the run listed it; a file read with another
  // size changed during the run.
  std::uint64_t listedSize_ = 0;
  // Why a directory's entry is not read (not a regular file, a dangling
  // link, ...); empty for a document to read.
  std::string unreadable_;
};

DocumentRef makeDocumentRef(const std::string& path);

// A result with nothing measured yet: the document's name and expectation,
// and one outcome per profile, named, in the run's profile order.
DocumentResult startResult(const DocumentRef& document,
                           const std::vector<std::string>& profileNames,
                           const std::vector<std::string>& peerNames = {});

} // namespace conformance

#endif // CONFORMANCE_DOCUMENT_H_INCLUDED
