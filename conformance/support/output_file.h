// Where the runner writes its reports, and how. A regular file, or a name
// that does not exist yet, is replaced whole: a temporary in the final
// directory, flushed to disk, renamed over it; a symbolic link is followed
// to its final target, which is replaced, and the link stays. A FIFO, a
// device or any other non-regular file is written as a stream, never
// renamed over. "-" is standard output.
#ifndef CONFORMANCE_OUTPUT_FILE_H_INCLUDED
#define CONFORMANCE_OUTPUT_FILE_H_INCLUDED

#include <string>
#include <vector>

namespace conformance {

enum class OutputKind { File, Stream, StandardOutput };

struct OutputTarget {
  OutputKind kind_ = OutputKind::File;
  std::string path_;  // File: links resolved; else as given
};

// Classifies PATH. False with a message for a directory or a link that
// leads nowhere it could be followed.
bool resolveOutput(const std::string& path, OutputTarget& target,
                   std::string& error);

// Whether the final write can replace or write PATH, tried the way it will
// be done: a temporary made in the final directory and removed, the
// existing file opened for writing, and the sticky-directory rule. For
// checking before a long run.
bool checkOutput(const std::string& path, std::string& error);

struct OutputFile {
  std::string path_;
  std::string content_;
};

// Writes every output or replaces none: all temporaries are written and
// flushed first, then the streams, and the files are renamed into place only
// when all of that succeeded; then their directories are synced, which makes
// the renames durable. On failure no temporary remains and no file is
// replaced (but those renamed before a rename that failed); a stream may have
// taken part of its content.
bool writeOutputs(const std::vector<OutputFile>& outputs, std::string& error);

// Replaces PATH itself (a link or a stream there included) with a file
// holding content, by a temporary beside it renamed over it, and syncs the
// directory. False with the reason when it cannot; then no temporary
// remains.
bool replaceFile(const std::string& path, const std::string& content,
                 std::string& error);

} // namespace conformance

#endif // CONFORMANCE_OUTPUT_FILE_H_INCLUDED
