// Temporary files that must not outlive an interrupted run: each one is
// registered while it exists, and SIGINT, SIGTERM or SIGHUP removes the
// registered ones before the process ends by the signal.
#ifndef CONFORMANCE_TEMPORARY_FILES_H_INCLUDED
#define CONFORMANCE_TEMPORARY_FILES_H_INCLUDED

#include <string>

namespace conformance {

// Installs the handler; processes forked afterwards (workers) inherit it and
// remove their own temporaries.
void removeTemporariesOnSignals();

// Creates a hidden temporary file in DIRECTORY (empty: the current one),
// short whatever the target's name, registered for removal. Returns its
// descriptor and sets path, or -1 with errno set.
int createTemporary(const std::string& directory, std::string& path);

// Renames the temporary onto target and forgets it; false with errno set.
bool renameTemporary(const std::string& path, const std::string& target);

// Removes the temporary and forgets it.
void removeTemporary(const std::string& path);

} // namespace conformance

#endif // CONFORMANCE_TEMPORARY_FILES_H_INCLUDED
