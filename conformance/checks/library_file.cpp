#include "checks/library_file.h"

#include <json/value.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace conformance {

namespace {

const char kUnknown[] = "unknown";

} // namespace

// The address is of an object the library itself holds: a function's
// address could be a stub in the program.
std::string loadedLibraryFile() {
  Dl_info info{};
  const void* inLibrary = &Json::Value::nullSingleton();
  if (dladdr(inLibrary, &info) == 0 || info.dli_fname == nullptr)
    return kUnknown;
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) return kUnknown;
  return resolved;
}

std::string versionOfLibraryFile(const std::string& path) {
  const std::string marker = ".so.";
  const std::size_t name = path.rfind('/') + 1;  // 0 without a directory
  const std::size_t at = path.find(marker, name);
  if (at == std::string::npos) return kUnknown;
  const std::string version = path.substr(at + marker.size());
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (version.empty() || !digit(version.front()) || !digit(version.back()) ||
      version.find_first_not_of("0123456789.") != std::string::npos)
    return kUnknown;
  return version;
}

} // namespace conformance
