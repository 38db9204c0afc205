/*
 * Refuses a set of command-line files in which writing one could destroy another.
 * checkDistinctFiles first turns away files in the reproducers' directory, then enters each output
 * in a map keyed by Identity, where a key already present is a clash, and finally looks the inputs
 * up in that map. Inputs are not entered, so the same input named twice is accepted.
 */
#include "support/file_identity.h"

#include "support/output_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <tuple>

namespace conformance {

namespace {

// A file that exists is its device and inode; one not made yet is its
// directory's and its name.
struct Identity {
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  std::string name_;
  // Orders by device, inode, then name, as the map needs. An existing file has an empty name_, so
  // it never equals a file still to be made in some directory.
  bool operator<(const Identity& other) const {
    return std::tie(device_, inode_, name_) <
           std::tie(other.device_, other.inode_, other.name_);
  }
  bool operator==(const Identity& other) const {
    return !(*this < other) && !(other < *this);
  }
};

bool identify(const std::string& path, Identity& identity) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return false;
  identity.device_ = status.st_dev;
  identity.inode_ = status.st_ino;
  return true;
}

// "a.json" gives ".", "/a.json" gives "/" and "out/a.json" gives "out".
std::string parentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The output's own identity and its directory's; "-" is standard output.
void identifyOutput(const std::string& path, Identity& self, Identity& parent) {
  OutputTarget target;
  std::string ignored;
  if (path == "-" || !resolveOutput(path, target, ignored)) {
    // Such a path has no device or inode to go by, so its spelling is its identity. The newline in
    // front sets it apart from the plain names of files not made yet.
    self.name_ = path == "-" ? "-" : "\n" + path;
    return;
  }
  identify(parentOf(target.path_), parent);
  if (identify(target.path_, self)) return;
  // The file does not exist yet: its directory's device and inode with its last name make
  // "out/a.json" and "./out/a.json" equal.
  self = parent;
  const std::size_t slash = target.path_.find_last_of('/');
  self.name_ = slash == std::string::npos ? target.path_ : target.path_.substr(slash + 1);
}

std::string clash(const NamedPath& one, const NamedPath& other) {
  return one.what_ + " " + one.path_ + " and " + other.what_ + " " +
         other.path_ + " are the same file";
}

// Refuses a file whose directory is the reproducers' one: a reproducer
// saved there could replace it.
bool outsideReproducers(const std::vector<NamedPath>& files,
                        const std::string& directory, std::string& error) {
  Identity reproducers;
  // A directory that is not there, or cannot be examined, rules out no file.
  if (directory.empty() || !identify(directory, reproducers)) return true;
  for (const NamedPath& file : files) {
    Identity self;
    Identity parent;
    identifyOutput(file.path_, self, parent);
    // Only the immediate parent counts; a file in a subdirectory passes.
    if (!(parent == reproducers)) continue;
    error = file.what_ + " " + file.path_ + " is in " + directory +
            ", where --minimize saves reproducers that could take its name";
    return false;
  }
  return true;
}

} // namespace

bool checkDistinctFiles(const std::vector<NamedPath>& outputs,
                        const std::vector<NamedPath>& inputs,
                        const std::string& findingsDirectory,
                        const std::string& reproducerDirectory,
                        std::string& error) {
  if (!outsideReproducers(outputs, reproducerDirectory, error) ||
      !outsideReproducers(inputs, reproducerDirectory, error))
    return false;
  std::map<Identity, const NamedPath*> seen;
  Identity findings;
  const bool saving =
      !findingsDirectory.empty() && identify(findingsDirectory, findings);
  const NamedPath findingsName{"--save-findings", findingsDirectory};
  for (const NamedPath& output : outputs) {
    Identity self;
    Identity parent;
    identifyOutput(output.path_, self, parent);
    if (saving && (self == findings || parent == findings)) {
      error = output.what_ + " " + output.path_ + " is in --save-findings " +
              findingsDirectory + ", where a finding could take its name";
      return false;
    }
    // emplace changes nothing when the key is present, so placed.first is then the earlier output,
    // which the message names first. The map points into outputs, which must not change meanwhile.
    const auto placed = seen.emplace(self, &output);
    if (!placed.second) {
      error = clash(*placed.first->second, output);
      return false;
    }
  }
  for (const NamedPath& input : inputs) {
    Identity identity;
    // Identified by stat alone, so an input can match only an output that already exists.
    if (!identify(input.path_, identity)) continue;
    const auto found = seen.find(identity);
    if (found != seen.end()) {
      error = clash(*found->second, input);
      return false;
    }
  }
  return true;
}

} // namespace conformance
