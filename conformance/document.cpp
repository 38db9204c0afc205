/*
 * Turns a document's path into the reference a run works with and starts its result. The y_ or n_
 * prefix of the file name alone sets the expectation, which startResult copies along with the
 * name.
 */
#include "document.h"

namespace conformance {

Expectation expectationFromName(const std::string& fileName) {
  // compare stops at the end of a shorter name, so an empty or one-byte name falls through to
  // Either.
  if (fileName.compare(0, 2, "y_") == 0) return Expectation::Accept;
  if (fileName.compare(0, 2, "n_") == 0) return Expectation::Reject;
  return Expectation::Either;
}

DocumentRef makeDocumentRef(const std::string& path) {
  DocumentRef document;
  document.path_ = path;
  const std::size_t slash = path.find_last_of('/');
  // Only the last component counts: y_set/a.json gives a.json, hence Either.
  document.file_ = slash == std::string::npos ? path : path.substr(slash + 1);
  document.expected_ = expectationFromName(document.file_);
  return document;
}

DocumentResult startResult(const DocumentRef& document,
                           const std::vector<std::string>& profileNames) {
  DocumentResult result;
  result.file_ = document.file_;
  result.expected_ = document.expected_;
  result.outcomes_.resize(profileNames.size());
  for (std::size_t i = 0; i < profileNames.size(); ++i)
    result.outcomes_[i].profile_ = profileNames[i];
  return result;
}

} // namespace conformance
