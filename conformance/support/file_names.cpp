/*
 * Builds names for saved files and keeps them within kMaxFileName. takeName tries the name itself,
 * then numbered forms, each passed through fittedName, and records its choice in the caller's set.
 */
#include "support/file_names.h"

#include <cstdint>
#include <cstdio>

namespace conformance {

namespace {

// Extensions longer than this are part of the name.
constexpr std::size_t kMaxExtension = 16;

// Gives name.size() when there is no extension, so substr(dot) is empty. A leading dot, as in
// ".profile", starts no extension.
std::size_t extensionStart(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0 || name.size() - dot > kMaxExtension)
    return name.size();
  return dot;
}

// FNV-1a, 64 bits: stable from build to build, so that runs agree on names.
std::string hashText(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  // 16 hex digits and the closing null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

} // namespace

std::string joinPath(const std::string& directory, const std::string& name) {
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

std::string fittedName(const std::string& name) {
  if (name.size() <= kMaxFileName) return name;
  const std::size_t dot = extensionStart(name);
  // The tail is at most 1 + 16 + 16 = 33 bytes, so at least 222 of the name's own remain. For
  // ".json" it is 22, leaving 233.
  const std::string tail = "-" + hashText(name) + name.substr(dot);
  return name.substr(0, kMaxFileName - tail.size()) + tail;
}

std::string numberedName(const std::string& name, std::size_t number) {
  const std::size_t dot = extensionStart(name);
  return fittedName(name.substr(0, dot) + "_" + std::to_string(number) +
                    name.substr(dot));
}

std::string takeName(const std::string& name, std::unordered_set<std::string>& taken) {
  if (taken.insert(name).second) return name;
  // A second "a.json" becomes "a_2.json", a third "a_3.json".
  for (std::size_t number = 2;; ++number) {
    std::string numbered = numberedName(name, number);
    if (taken.insert(numbered).second) return numbered;
  }
}

} // namespace conformance
