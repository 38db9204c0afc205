// Reading a whole regular file with a limit on its size, checked before the
// first byte is read and again while reading, so that a huge, sparse or
// growing file, or a file that is no regular file at all, is refused rather
// than read without end.
#ifndef CONFORMANCE_BOUNDED_READ_H_INCLUDED
#define CONFORMANCE_BOUNDED_READ_H_INCLUDED

#include <cstdint>
#include <functional>
#include <string>

namespace conformance {

// Reads the file at path into bytes, until end of file (a file whose size
// says 0, as /proc's do, is read to its end too). False, with the reason in
// words (no path), when it cannot be opened or read, is not a regular file,
// holds more than maxBytes, or changed size while it was read. May throw
// std::bad_alloc.
bool readRegularFile(const std::string& path, std::uint64_t maxBytes,
                     std::string& bytes, std::string& error);

// The same, calling afterBlock after each block it reads (at most 64 KiB),
// before the next: where a test changes the file while it is read.
bool readRegularFile(const std::string& path, std::uint64_t maxBytes,
                     std::string& bytes, std::string& error,
                     const std::function<void()>& afterBlock);

// "1024 MiB", "1 GiB" or "12 bytes": a limit in words.
std::string sizeText(std::uint64_t bytes);

} // namespace conformance

#endif // CONFORMANCE_BOUNDED_READ_H_INCLUDED
