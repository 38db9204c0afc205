/*
 * Sets the jsoncpp version fixed at compile time beside the one told from the library file found
 * at run time.
 */
#include "cli/command_line/version.h"

#include "checks/library_file.h"

#include <json/version.h>

namespace conformance {

std::string versionText() {
  const std::string file = loadedLibraryFile();
  // Without a known file there is no name to take a version from, so "unknown" stands for both.
  const std::string loaded =
      file == "unknown" ? file : versionOfLibraryFile(file);
  return std::string("conformance_runner ") + CONFORMANCE_RUNNER_VERSION +
         "\nbuilt against jsoncpp " + JSONCPP_VERSION_STRING +
         "\nloaded jsoncpp " + loaded + " from " + file + "\n";
}

} // namespace conformance
