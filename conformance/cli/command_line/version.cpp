#include "cli/command_line/version.h"

#include <json/value.h>
#include <json/version.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace conformance {

namespace {

const char kUnknown[] = "unknown";

// The real path of the file jsoncpp was loaded from. The address is of an
// object the library itself holds: a function's address could be a stub in
// the program.
std::string loadedLibraryFile() {
  Dl_info info{};
  const void* inLibrary = &Json::Value::nullSingleton();
  if (dladdr(inLibrary, &info) == 0 || info.dli_fname == nullptr)
    return kUnknown;
  char resolved[PATH_MAX];
  if (realpath(info.dli_fname, resolved) == nullptr) return kUnknown;
  return resolved;
}

} // namespace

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

std::string versionText() {
  const std::string file = loadedLibraryFile();
  const std::string loaded =
      file == kUnknown ? kUnknown : versionOfLibraryFile(file);
  return std::string("conformance_runner ") + CONFORMANCE_RUNNER_VERSION +
         "\nbuilt against jsoncpp " + JSONCPP_VERSION_STRING +
         "\nloaded jsoncpp " + loaded + " from " + file + "\n";
}

} // namespace conformance
