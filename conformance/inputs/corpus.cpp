#include "inputs/corpus.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace conformance {

namespace {

bool endsWithJson(const std::string& name) {
  static const std::string extension = ".json";
  return name.size() >= extension.size() &&
         name.compare(name.size() - extension.size(), extension.size(),
                      extension) == 0;
}

bool isDirectory(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether the workers will be able to read it.
bool checkReadable(const std::string& path, std::string& error) {
  if (access(path.c_str(), R_OK) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool collectDirectory(const std::string& directory,
                      std::vector<DocumentRef>& documents, std::string& error) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) {
    error = "cannot read " + directory + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (!endsWithJson(name)) continue;
    if (entry->d_type == DT_REG) {
      names.push_back(name);
      continue;
    }
    // Links, and file systems that do not tell the type.
    struct stat status;
    const std::string path = directory + "/" + name;
    if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
        stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
      names.push_back(name);
  }
  closedir(listing);
  if (names.empty()) {
    error = directory + " holds no .json file";
    return false;
  }
  std::sort(names.begin(), names.end());
  std::string prefix = directory;
  if (prefix.back() != '/') prefix += '/';
  // Each file's readability is not checked here: the workers find out, and
  // a file they cannot read ends the run.
  for (const std::string& name : names)
    documents.push_back(makeDocumentRef(prefix + name));
  return true;
}

} // namespace

bool collectDocuments(const std::vector<std::string>& paths,
                      std::vector<DocumentRef>& documents, std::string& error) {
  documents.clear();
  for (const std::string& path : paths) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0) {
      error = "cannot read " + path + ": " +
              std::strerror(path.empty() ? ENOENT : errno);
      return false;
    }
    if (S_ISDIR(status.st_mode)) {
      if (!collectDirectory(path, documents, error)) return false;
    } else if (S_ISREG(status.st_mode)) {
      if (!checkReadable(path, error)) return false;
      documents.push_back(makeDocumentRef(path));
    } else {
      error = path + " is neither a file nor a directory";
      return false;
    }
  }
  return true;
}

std::string findBundledCorpus() {
  char executable[4096];
  const ssize_t length =
      readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length > 0) {
    const std::string path(executable, static_cast<std::size_t>(length));
    const std::string installed =
        path.substr(0, path.find_last_of('/') + 1) + CONFORMANCE_INSTALLED_CORPUS;
    if (isDirectory(installed)) return installed;
  }
  if (isDirectory(CONFORMANCE_SOURCE_CORPUS)) return CONFORMANCE_SOURCE_CORPUS;
  return std::string();
}

} // namespace conformance
