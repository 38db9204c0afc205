// Output files that are either whole or absent: written to a temporary file
// in the target's directory, flushed to disk, then renamed over the target.
#ifndef CONFORMANCE_ATOMIC_FILE_H_INCLUDED
#define CONFORMANCE_ATOMIC_FILE_H_INCLUDED

#include <string>

namespace conformance {

// False with a message when the file cannot be written; the target is then
// left as it was and no temporary file remains.
bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string& error);

// Whether writeFileAtomically could write the file: creates a temporary file
// beside it and removes it again. For checking a target before a long run.
bool checkWritable(const std::string& path, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_ATOMIC_FILE_H_INCLUDED
