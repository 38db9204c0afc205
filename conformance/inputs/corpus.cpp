/*
 * Builds a run's document list from paths and, separately, locates the bundled corpus directory.
 * collectDocuments decides what each path is: a file goes straight into the Collection, while a
 * directory is listed, sorted and then examined entry by entry. The Collection fills the caller's
 * two vectors and remembers the files seen across all paths, so a file reached twice stays under
 * its first path. A bad path ends the collection with an error, but a bad entry inside a directory
 * becomes a document that carries the reason.
 */
#include "inputs/corpus.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

namespace conformance {

namespace {

bool endsWithJson(const std::string& name) {
  static const std::string extension = ".json";
  // The size test must come first: for a name under five bytes the subtraction would wrap round.
  // The match is case-sensitive, and a file named just .json passes.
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

const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

// Why an entry of a directory is no document to read, or "" when it is a
// regular file (through links); status is then the file's.
std::string unreadableReason(const std::string& path, struct stat& status) {
  if (stat(path.c_str(), &status) == 0)
    return S_ISREG(status.st_mode) ? "" : typeName(status.st_mode);
  // Kept now, because the lstat below may overwrite errno.
  const int cause = errno;
  struct stat link;
  // When stat finds nothing but lstat finds a link, it is the target that is missing. An entry
  // removed since the listing fails both calls and gets the plain system message instead.
  if (cause == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    return "a dangling symbolic link";
  if (cause == ELOOP) return "a loop of symbolic links";
  return std::strerror(cause);
}

// The documents collected so far, each file once.
class Collection {
public:
  // Only references to the two vectors are kept, so they must outlive the collection.
  Collection(std::vector<DocumentRef>& documents,
             std::vector<Duplicate>& duplicates, bool severalPaths)
      : documents_(documents), duplicates_(duplicates),
        severalPaths_(severalPaths) {}

  // A regular file, unless the run already holds it under another path.
  void addFile(const std::string& path, const std::string& key,
               const struct stat& status) {
    // emplace leaves an existing entry alone, so seen.first->second is still the first path:
    // a.json followed by a hard link b.json records the pair b.json, a.json.
    const auto seen = seen_.emplace(std::make_pair(status.st_dev, status.st_ino),
                                    path);
    if (!seen.second) {
      duplicates_.push_back({path, seen.first->second});
      return;
    }
    DocumentRef document = makeDocumentRef(path);
    document.key_ = key;
    document.listedSize_ = static_cast<std::uint64_t>(status.st_size);
    documents_.push_back(std::move(document));
  }

  // These skip seen_, so two dangling links to the same missing target are two documents. The
  // listed size is not set here.
  void addUnreadable(const std::string& path, const std::string& key,
                     const std::string& reason) {
    DocumentRef document = makeDocumentRef(path);
    document.key_ = key;
    document.unreadable_ = reason;
    documents_.push_back(std::move(document));
  }

  // A name under argument as a baseline matches it.
  std::string keyOf(const std::string& argument, const std::string& name) const {
    // With a single path the name alone is the key, so it does not depend on where the directory
    // lies. With several, the argument keeps equal names apart: corpus// and a.json give
    // corpus/a.json.
    if (!severalPaths_) return name;
    std::string prefix = argument;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    return prefix + "/" + name;
  }

  bool severalPaths() const { return severalPaths_; }

private:
  std::vector<DocumentRef>& documents_;
  std::vector<Duplicate>& duplicates_;
  bool severalPaths_;
  // Each file's device and inode, and the path it was first found under.
  std::map<std::pair<dev_t, ino_t>, std::string> seen_;
};

// The *.json names of directory, with `under` in front; with `recursive`,
// those of its subdirectories (not links to them) too.
bool addJsonNames(const std::string& directory, const std::string& under,
                  bool recursive, std::vector<std::string>& names,
                  std::string& error) {
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) {
    error = "cannot read " + directory + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> subdirectories;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    // lstat does not follow links, so a link to a directory is never walked and cannot lead round
    // in a cycle. A real directory named x.json is walked when recursive; otherwise it is listed
    // as a name and later recorded as unreadable.
    if (recursive && lstat((directory + "/" + name).c_str(), &status) == 0 &&
        S_ISDIR(status.st_mode))
      subdirectories.push_back(name);
    else if (endsWithJson(name))
      names.push_back(under + name);
  }
  // Closed before going down, so that a deep tree does not hold one open stream per level.
  closedir(listing);
  for (const std::string& name : subdirectories)
    if (!addJsonNames(directory + "/" + name, under + name + "/", true, names, error))
      return false;
  return true;
}

bool listJsonNames(const std::string& directory, bool recursive,
                   std::vector<std::string>& names, std::string& error) {
  if (!addJsonNames(directory, "", recursive, names, error)) return false;
  if (names.empty()) {
    error = directory + " holds no .json file" + (recursive ? " in its tree" : "");
    return false;
  }
  // readdir promises no order, and this order decides both the positions and which of two
  // duplicates is kept. Whole relative paths are compared, so a.json comes before a/b.json: '.' is
  // 0x2E and '/' is 0x2F.
  std::sort(names.begin(), names.end());
  return true;
}

// Every *.json entry is a document: one the workers cannot read (a FIFO, a
// socket, a directory, a dangling link, ...) is recorded as not read, with
// why, and is not opened at all.
bool collectDirectory(const std::string& directory, bool recursive,
                      Collection& collection, std::string& error) {
  std::vector<std::string> names;
  if (!listJsonNames(directory, recursive, names, error)) return false;
  std::string prefix = directory;
  // back() needs a nonempty string; collectDocuments has refused an empty path before this.
  if (prefix.back() != '/') prefix += '/';
  for (const std::string& name : names) {
    const std::string path = prefix + name;
    const std::string key = collection.keyOf(directory, name);
    struct stat status;
    const std::string reason = unreadableReason(path, status);
    if (reason.empty())
      collection.addFile(path, key, status);
    else
      collection.addUnreadable(path, key, reason);
  }
  return true;
}

} // namespace

// On false the vectors may already hold documents from earlier paths, so the caller should look
// only at error.
bool collectDocuments(const std::vector<std::string>& paths, bool recursive,
                      std::vector<DocumentRef>& documents,
                      std::vector<Duplicate>& duplicates, std::string& error) {
  documents.clear();
  duplicates.clear();
  Collection collection(documents, duplicates, paths.size() > 1);
  for (const std::string& path : paths) {
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0) {
      // stat is not called for an empty path, which leaves errno stale; ENOENT stands in for it.
      error = "cannot read " + path + ": " +
              std::strerror(path.empty() ? ENOENT : errno);
      return false;
    }
    if (S_ISDIR(status.st_mode)) {
      if (!collectDirectory(path, recursive, collection, error)) return false;
    } else if (S_ISREG(status.st_mode)) {
      // A file named outright must be readable or the run's list fails, whereas a directory's
      // entries are not tested for access here.
      if (!checkReadable(path, error)) return false;
      const DocumentRef named = makeDocumentRef(path);
      collection.addFile(path, collection.severalPaths() ? path : named.file_,
                         status);
    } else {
      error = path + " is neither a file nor a directory";
      return false;
    }
  }
  return true;
}

std::string findBundledCorpus() {
  char executable[4096];
  // readlink adds no terminating zero, so the string below is built from length; a failure gives
  // -1 and moves on to the source tree.
  const ssize_t length =
      readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length > 0) {
    const std::string path(executable, static_cast<std::size_t>(length));
    // The + 1 keeps the slash: for /opt/bin/tool the installed part is appended to /opt/bin/.
    const std::string installed =
        path.substr(0, path.find_last_of('/') + 1) + CONFORMANCE_INSTALLED_CORPUS;
    if (isDirectory(installed)) return installed;
  }
  if (isDirectory(CONFORMANCE_SOURCE_CORPUS)) return CONFORMANCE_SOURCE_CORPUS;
  return std::string();
}

} // namespace conformance
