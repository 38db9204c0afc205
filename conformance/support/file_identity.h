// Whether two names on the command line are one file: compared by device
// and inode after links are followed, not by spelling, so that "same.json"
// and "./same.json", or a link and its target, are found to be one.
#ifndef CONFORMANCE_FILE_IDENTITY_H_INCLUDED
#define CONFORMANCE_FILE_IDENTITY_H_INCLUDED

#include <string>
#include <vector>

namespace conformance {

struct NamedPath {
  std::string what_;  // for the message: "--json", "the document", ...
  std::string path_;
};

// False with a message naming both when an output is the same file as
// another output or as an input, or would be made inside the findings
// directory (a finding could take its name), or when an output or an input
// is inside the reproducers' directory (empty: none), which --minimize
// fills with names of its own. Inputs that cannot be examined are left to
// whoever reads them.
bool checkDistinctFiles(const std::vector<NamedPath>& outputs,
                        const std::vector<NamedPath>& inputs,
                        const std::string& findingsDirectory,
                        const std::string& reproducerDirectory,
                        std::string& error);

} // namespace conformance

#endif // CONFORMANCE_FILE_IDENTITY_H_INCLUDED
