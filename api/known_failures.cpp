/*
 * Turns a text file into a set of case names, line by line, stopping at the first bad line. Each
 * line is trimmed, split at '#', tested for its shape and then looked up among the caller's names,
 * so a misspelt case is reported instead of ignored. Names read before an error stay in the
 * caller's set, so use it only after a true result.
 */
#include "known_failures.h"

#include <algorithm>
#include <fstream>

namespace api {

namespace {

// The carriage return is here because getline may leave one at the end of a line from a CRLF file.
const char* const kBlanks = " \t\r";

std::string trimmed(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos)
    return "";
  // For "  ab " first is 2 and the last non-blank is 3, giving length 2.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A case name is Group/name, without blanks.
bool isCaseName(const std::string& name) {
  // Refuses "/x", "x/" and "a/b/c": exactly one slash, with text on both sides.
  const std::string::size_type slash = name.find('/');
  return slash != 0 && slash != std::string::npos &&
         slash + 1 < name.size() &&
         name.find('/', slash + 1) == std::string::npos &&
         name.find_first_of(kBlanks) == std::string::npos;
}

// The line's name, or an error; empty for a comment or a blank line.
bool readLine(const std::string& line, std::string& name, std::string& error) {
  name.clear();
  const std::string text = trimmed(line);
  if (text.empty() || text[0] == '#')
    return true;
  const std::string::size_type hash = text.find('#');
  if (hash == std::string::npos || trimmed(text.substr(hash + 1)).empty()) {
    error = "no note after '#'";
    return false;
  }
  name = trimmed(text.substr(0, hash));
  if (!isCaseName(name)) {
    error = "'" + name + "' is not a case name (Group/name)";
    return false;
  }
  return true;
}

} // namespace

bool readKnownFailures(const std::string& path,
                       const std::vector<std::string>& caseNames,
                       std::set<std::string>& names, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = path + ": cannot be read";
    return false;
  }
  std::string line;
  for (unsigned int number = 1; std::getline(file, line); ++number) {
    std::string name;
    std::string problem;
    if (!readLine(line, name, problem)) {
      error = path + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
    if (!name.empty() && std::find(caseNames.begin(), caseNames.end(),
                                   name) == caseNames.end()) {
      error = path + ":" + std::to_string(number) + ": no case named '" +
              name + "'";
      return false;
    }
    if (!name.empty())
      names.insert(name);
  }
  // getline ends the loop at the end of the file and on a read error alike; bad() tells them
  // apart.
  if (file.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  return true;
}

} // namespace api
