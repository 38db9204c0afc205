// Temporary files that must not outlive an interrupted run: each one is
// registered while it exists, and SIGINT, SIGTERM or SIGHUP removes the
// registered ones before the process ends by the signal. Workers' temporaries
// are named after the run (the parent's pid), so that the parent, which holds
// their directory open, removes them once the workers are killed and reaped.
#ifndef CONFORMANCE_TEMPORARY_FILES_H_INCLUDED
#define CONFORMANCE_TEMPORARY_FILES_H_INCLUDED

#include <sys/types.h>

#include <string>

namespace conformance {

// Installs the handler: it kills and reaps the registered workers, removes
// the run's temporaries in the held directory and its own, and ends the
// process by the signal.
void removeTemporariesOnSignals();

// Creates a hidden temporary file in DIRECTORY (empty: the current one),
// named .cr.<run's pid>.XXXXXX whatever the target's name, registered for
// removal. Returns its descriptor and sets path, or -1 with errno set.
int createTemporary(const std::string& directory, std::string& path);

// Renames the temporary onto target and forgets it; false with errno set.
bool renameTemporary(const std::string& path, const std::string& target);

// Removes the temporary and forgets it.
void removeTemporary(const std::string& path);

// Forks a worker registered for the handler to kill and reap. The child
// starts with the default action for those signals and no registrations.
// Returns what fork returns.
pid_t forkWorker();

// Waits for a registered worker (already ending) and forgets it.
void reapWorker(pid_t pid, int* status);

// Holds DIRECTORY open (empty: none), where workers write temporaries, for
// the handler and for removeWorkerTemporaries. False with errno set.
bool holdWorkerDirectory(const std::string& directory);
void releaseWorkerDirectory();

// Removes the run's temporaries from the held directory: those workers that
// ended mid-write left. Only once no worker that could write there runs.
void removeWorkerTemporaries();

} // namespace conformance

#endif // CONFORMANCE_TEMPORARY_FILES_H_INCLUDED
