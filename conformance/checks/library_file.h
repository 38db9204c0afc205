// The jsoncpp this process loaded: its file and the version its name
// carries, for --version and the bug reports.
#ifndef CONFORMANCE_LIBRARY_FILE_H_INCLUDED
#define CONFORMANCE_LIBRARY_FILE_H_INCLUDED

#include <string>

namespace conformance {

// The real path of the loaded library; "unknown" when it cannot be told.
std::string loadedLibraryFile();

// The version in a library's file name: "1.9.5" of "libjsoncpp.so.1.9.5";
// "unknown" when the name carries none.
std::string versionOfLibraryFile(const std::string& path);

} // namespace conformance

#endif // CONFORMANCE_LIBRARY_FILE_H_INCLUDED
