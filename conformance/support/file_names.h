// Names of the files the runner saves (findings, reproducers): joined to
// their directory, numbered when alike, and kept within the file system's
// limit on one name.
#ifndef CONFORMANCE_FILE_NAMES_H_INCLUDED
#define CONFORMANCE_FILE_NAMES_H_INCLUDED

#include <cstddef>
#include <string>
#include <unordered_set>

namespace conformance {

// The longest name of one directory entry on Linux file systems (NAME_MAX).
constexpr std::size_t kMaxFileName = 255;

// DIRECTORY/NAME, with no second '/' when the directory ends with one.
std::string joinPath(const std::string& directory, const std::string& name);

// NAME itself when it fits kMaxFileName; else a prefix of it, '-', 16 hex
// digits of a hash of the whole name and its extension, kMaxFileName bytes
// long: distinct long names stay distinct.
std::string fittedName(const std::string& name);

// NAME.EXT as NAME_N.EXT, fitted.
std::string numberedName(const std::string& name, std::size_t number);

// NAME when it is not taken, else the first of NAME_2, NAME_3, ... that is
// not; the name returned is taken from then on.
std::string takeName(const std::string& name, std::unordered_set<std::string>& taken);

} // namespace conformance

#endif // CONFORMANCE_FILE_NAMES_H_INCLUDED
