// Reads a --json output (see json_report.h) back into RunResults, for
// --baseline and --merge. It uses simdjson, not the library under
// examination, so a faulty jsoncpp cannot misread its own results.
#ifndef CONFORMANCE_RESULTS_READER_H_INCLUDED
#define CONFORMANCE_RESULTS_READER_H_INCLUDED

#include "model/results.h"

#include <cstdint>
#include <string>

namespace conformance {

// Parses the text of a results file. Escaped fields are unescaped back to
// raw bytes. Unknown fields are ignored; "settings", "locale", "shard",
// "duplicates", "summary" and every document field except "file", "expected", "outcomes"
// and "deviates" may be absent. On anything that is not a runner output
// (not JSON, another "format" or "version", a required field missing, a
// field of the wrong type or with an unknown name) it returns false and
// error says why, naming the field ("documents[3].outcomes.strict: ...").
// Refused too: records that contradict themselves or the "summary", a
// document read in full without an outcome under one of the "profiles",
// and two records of one document (the same "path", or "file" without it).
bool parseResults(const std::string& text, RunResults& results,
                  std::string& error);

// Results files larger than this are refused (--help says so).
constexpr std::uint64_t kMaxResultsFileBytes = std::uint64_t(1) << 30;

// The same for a file, which must be a regular file of at most
// kMaxResultsFileBytes; the error starts with the path.
bool readResultsFile(const std::string& path, RunResults& results,
                     std::string& error);

} // namespace conformance

#endif // CONFORMANCE_RESULTS_READER_H_INCLUDED
