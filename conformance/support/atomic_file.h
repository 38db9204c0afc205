// One output file written whole or not at all, as output_file.h writes it:
// links followed, streams written directly, files replaced by rename.
#ifndef CONFORMANCE_ATOMIC_FILE_H_INCLUDED
#define CONFORMANCE_ATOMIC_FILE_H_INCLUDED

#include <string>

namespace conformance {

// False with a message when the file cannot be written; the target is then
// left as it was and no temporary file remains.
bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string& error);

// Whether writeFileAtomically could write the file (checkOutput).
bool checkWritable(const std::string& path, std::string& error);

} // namespace conformance

#endif // CONFORMANCE_ATOMIC_FILE_H_INCLUDED
