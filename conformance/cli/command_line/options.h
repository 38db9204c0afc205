// The command line of conformance_runner.
#ifndef CONFORMANCE_OPTIONS_H_INCLUDED
#define CONFORMANCE_OPTIONS_H_INCLUDED

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

// The seed of --generate when --seed is not given.
constexpr std::uint64_t kDefaultSeed = 1;

// Generated documents a run holds at most: documents are numbered in 32 bits.
constexpr std::uint64_t kMaxGenerated = 0xFFFFFFFFu;

// Which deviation records the text report prints.
enum class RecordChoice {
  Default,  // all for files, kinds for --generate
  All,      // every deviating document's record
  Kinds,    // the first document's record of each kind
  None,     // the kinds table and the summary only
};

struct RunOptions {
  std::vector<std::string> paths_;     // none: the bundled corpus
  std::vector<std::string> profiles_;  // none: every profile
  // KEY=VALUE in command-line order; a key given again keeps its place and
  // takes the later value.
  std::vector<std::pair<std::string, std::string>> settings_;
  double timeoutSeconds_ = 5;
  std::uint64_t memoryLimitMiB_ = 2048;  // 0: no cap
  std::uint64_t maxDocumentMiB_ = 1024;  // larger files are not read
  unsigned jobs_ = 0;                  // 0: one per core
  std::string jsonPath_;               // empty: no JSON output
  std::string locale_;                 // empty: the "C" locale
  bool generate_ = false;              // --generate: no PATH is read
  std::uint64_t generateCount_ = 0;
  std::uint64_t seed_ = kDefaultSeed;
  std::string findingsDirectory_;      // empty: findings are not saved
  RecordChoice records_ = RecordChoice::Default;
  bool minimize_ = false;              // --minimize: a reproducer per kind
  double minimizeSeconds_ = 10;        // per kind
  std::string knownPath_;              // --known FILE; empty: none
  std::string writeKnownPath_;         // --write-known FILE; empty: none
  bool help_ = false;
  bool version_ = false;

  // Comparing, reporting and splitting.
  std::string baselinePath_;           // empty: no comparison
  std::string junitPath_;              // empty: no JUnit output
  std::string htmlPath_;               // empty: no HTML output
  std::string shard_;                  // --shard K/N; empty: environment
  bool merge_ = false;                 // no run: paths_ are shards' --json
};

// The heading an option is listed under in --help.
enum class OptionGroup { Run, Reports };

// One option of the command line. Parsing and --help both read the table of
// these, so an option is declared in one place.
struct OptionEntry {
  const char* name_;         // "--json"
  const char* shortName_;    // "-h", or nullptr
  const char* placeholder_;  // "FILE"; nullptr: a flag, which takes no value
  OptionGroup group_;
  bool repeatable_;          // false: given twice is refused (flags may repeat)
  const char* help_;         // the --help lines, '\n' between them
  // Applies the value (empty for a flag) to the options; false with a
  // message for a value it refuses.
  bool (*apply_)(const std::string& value, RunOptions& options,
                 std::string& error);
};

// Every option, in the order --help lists them.
const std::vector<OptionEntry>& optionTable();

// Reads the arguments after the program name. False with a message for an
// unknown option, a missing or malformed value, or a single-valued option
// given twice. Profile names and settings are checked later, against the
// library.
bool parseOptions(int argc, const char* const* argv, RunOptions& options,
                  std::string& error);

// The text --help prints.
std::string usageText();

} // namespace conformance

#endif // CONFORMANCE_OPTIONS_H_INCLUDED
