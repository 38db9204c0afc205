#include "model/document.h"

namespace conformance {

namespace {

bool hasPrefix(const std::string& name, const char* prefix) {
  // Compares exactly two characters, so prefix must be two long; a shorter name simply does not
  // match.
  return name.compare(0, 2, prefix) == 0;
}

// "y_" and "r_" accept, "n_" reject, anything else either.
Expectation expectationFromName(const std::string& fileName) {
  if (hasPrefix(fileName, "y_") || hasPrefix(fileName, "r_"))
    return Expectation::Accept;
  if (hasPrefix(fileName, "n_")) return Expectation::Reject;
  return Expectation::Either;
}

} // namespace

DocumentRef makeDocumentRef(const std::string& path) {
  DocumentRef document;
  document.path_ = path;
  const std::size_t slash = path.find_last_of('/');
  // "a/b/y_1.json" gives "y_1.json"; a path without a slash is the name itself.
  document.file_ = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string& name = document.file_;
  document.expected_ = expectationFromName(name);
  // An i_ name and an unprefixed one both expect Either, and only this flag tells them apart.
  document.expectedByName_ = hasPrefix(name, "y_") || hasPrefix(name, "n_") ||
                             hasPrefix(name, "i_") || hasPrefix(name, "r_");
  document.exactText_ = hasPrefix(name, "r_");
  document.key_ = document.file_;
  return document;
}

DocumentResult startResult(const DocumentRef& document,
                           const std::vector<std::string>& profileNames,
                           const std::vector<std::string>& peerNames) {
  DocumentResult result;
  result.file_ = document.file_;
  result.expected_ = document.expected_;
  result.expectedByName_ = document.expectedByName_;
  result.key_ = document.key_;
  result.outcomes_.resize(profileNames.size());
  for (std::size_t i = 0; i < profileNames.size(); ++i)
    result.outcomes_[i].profile_ = profileNames[i];
  result.peers_.resize(peerNames.size());
  for (std::size_t i = 0; i < peerNames.size(); ++i)
    result.peers_[i].peer_ = peerNames[i];
  return result;
}

} // namespace conformance
