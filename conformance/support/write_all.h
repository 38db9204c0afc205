// The one loop that writes a whole buffer to a descriptor: a pipe or a file
// may take part of it at a time, and a signal may interrupt the call.
#ifndef CONFORMANCE_WRITE_ALL_H_INCLUDED
#define CONFORMANCE_WRITE_ALL_H_INCLUDED

#include <string>

namespace conformance {

// Writes every byte, again after EINTR and short writes. False with errno
// set (EIO for a write that took nothing) when it cannot.
bool writeAll(int fd, const std::string& bytes);

} // namespace conformance

#endif // CONFORMANCE_WRITE_ALL_H_INCLUDED
