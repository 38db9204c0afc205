// --version: the runner's version and the jsoncpp it was built against and
// actually loaded, which may differ when another library of the same soname
// comes first on the library path.
#ifndef CONFORMANCE_VERSION_H_INCLUDED
#define CONFORMANCE_VERSION_H_INCLUDED

#include "checks/library_file.h"

#include <string>

namespace conformance {

// Three lines, a format scripts read:
//   conformance_runner VERSION
//   built against jsoncpp VERSION
//   loaded jsoncpp VERSION from FILE
// FILE is the real path of the loaded library, VERSION on the last line the
// one its file name carries; either is "unknown" when it cannot be told.
std::string versionText();

} // namespace conformance

#endif // CONFORMANCE_VERSION_H_INCLUDED
