/*
 * Chooses the names deviating documents are saved under and writes them to a directory. For files,
 * uniqueFindingNames works out the names of the whole run in advance, and findingFileName looks
 * them up by unsplit index; for generated documents that list is empty and the name is built from
 * the seed, index and result. prepareFindingsDirectory tests that the directory can be written to,
 * and saveFinding then puts one file in it.
 */
#include "inputs/findings.h"

#include "inputs/generator/generator.h"
#include "model/kind.h"
#include "support/file_names.h"
#include "support/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace conformance {

namespace {

bool safeByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' ||
         byte == '-';
}

// Works byte by byte, so a two-byte UTF-8 letter becomes two dashes. A dash goes in front of a
// leading dot: "a b" gives a-b.json, .x.json gives -.x.json and an empty name gives -.json.
// Shortening comes last, once the extension is there.
std::string safeFileName(const std::string& name) {
  std::string safe;
  for (char byte : name) safe += safeByte(byte) ? byte : '-';
  if (safe.empty() || safe[0] == '.') safe.insert(safe.begin(), '-');
  static const std::string extension = ".json";
  if (safe.size() < extension.size() ||
      safe.compare(safe.size() - extension.size(), extension.size(),
                   extension) != 0)
    safe += extension;
  return fittedName(safe);
}

} // namespace

// Must run before keepOnly: ref takes positions within the share, while this loop counts to the
// unsplit size.
std::vector<std::string> uniqueFindingNames(const DocumentList& documents) {
  std::vector<std::string> names;
  if (documents.generated()) return names;
  // Before any shard is kept, positions are the unsplit run's.
  for (std::size_t i = 0; i < documents.unsplitSize(); ++i)
    names.push_back(safeFileName(documents.ref(i).file_));
  // A name kept as it was is claimed first, then the others in run order.
  std::unordered_set<std::string> taken;
  // Two passes, so that a changed name cannot take one that another file already has. With "a
  // b.json" before a-b.json both come out as a-b.json; the second is unchanged and claims it, and
  // the first gets a new name from takeName. Of two unchanged equal names, the earlier keeps it.
  std::vector<bool> placed(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    placed[i] = names[i] == documents.ref(i).file_ && taken.insert(names[i]).second;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!placed[i]) names[i] = takeName(names[i], taken);
  return names;
}

std::string findingFileName(const DocumentList& documents,
                            const std::vector<std::string>& names,
                            std::size_t index, const DocumentResult& result) {
  if (documents.generated())
    return findingName(documents.seed(), documents.unsplitIndex(index),
                       result.reference_.outcome_,
                       kindSlug(result.kind_));
  // The names follow the unsplit run, so a shard's own position has to be translated first.
  return names[documents.unsplitIndex(index)];
}

bool saveFinding(const std::string& directory, const std::string& name,
                 const std::string& bytes, std::string& error) {
  // Whatever has the name in the directory is replaced, never written
  // through: a link there leads outside the findings.
  const std::string path = joinPath(directory, name);
  if (replaceFile(path, bytes, error)) return true;
  error = "cannot save " + path + ": " + error;
  return false;
}

bool prepareFindingsDirectory(const std::string& directory, std::string& error) {
  if (directory.empty()) {
    error = "--save-findings needs a directory";
    return false;
  }
  // An existing entry is accepted at this point even if it is a file; the stat below sorts that
  // out, and lets a link to a directory pass.
  if (mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
    error = "cannot create " + directory + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  if (stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    error = directory + " is not a directory";
    return false;
  }
  // Write access alone is not enough (a read-only file system): try a file.
  std::string probe = joinPath(directory, ".conformance-probe-XXXXXX");
  // mkstemp replaces the Xs in probe with the name it picked, so it needs a writable buffer, and
  // the unlink below removes exactly that file.
  const int fd = mkstemp(probe.data());
  if (fd < 0) {
    error = "cannot write in " + directory + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  unlink(probe.c_str());
  return true;
}

} // namespace conformance
