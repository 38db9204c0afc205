// The command line of conformance_runner.
#ifndef CONFORMANCE_OPTIONS_H_INCLUDED
#define CONFORMANCE_OPTIONS_H_INCLUDED

#include "inputs/document_list.h"
#include "model/results.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace conformance {

// The seed of --generate when --seed is not given.
constexpr std::uint64_t kDefaultSeed = 1;

// Generated documents a run holds at most: documents are numbered in 32 bits.
constexpr std::uint64_t kMaxGenerated = 0xFFFFFFFFu;

// The defaults of the options; --help shows them from here.
constexpr double kDefaultTimeoutSeconds = 5;
constexpr std::uint64_t kDefaultMemoryLimitMiB = 2048;
constexpr double kDefaultMinimizeSeconds = 10;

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
  // The profile acceptance is judged on; empty: rfc8259 when it runs, else
  // the run's first profile.
  std::string judge_;
  // KEY=VALUE in command-line order; a key given again keeps its place and
  // takes the later value.
  std::vector<std::pair<std::string, std::string>> settings_;
  double timeoutSeconds_ = kDefaultTimeoutSeconds;
  std::uint64_t memoryLimitMiB_ = kDefaultMemoryLimitMiB;  // 0: no cap
  std::uint64_t maxDocumentMiB_ = kDefaultMaxDocumentMiB;  // larger: not read
  unsigned jobs_ = 0;                  // 0: one per core
  std::string jsonPath_;               // empty: no JSON output
  std::string locale_;                 // empty: the "C" locale
  bool generate_ = false;              // --generate: no PATH is read
  bool recursive_ = false;             // --recursive: PATH trees are walked
  std::uint64_t generateCount_ = 0;
  std::uint64_t seed_ = kDefaultSeed;
  std::string findingsDirectory_;      // empty: findings are not saved
  RecordChoice records_ = RecordChoice::Default;
  bool minimize_ = false;              // --minimize: a reproducer per kind
  double minimizeSeconds_ = kDefaultMinimizeSeconds;  // per kind
  std::string knownPath_;              // --known FILE; empty: none
  bool knownByPart_ = false;           // --known-by-part: kinds known by part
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
  // The --help lines, '\n' between them; {default}, {least} and {most}
  // stand for the fields below.
  const char* help_;
  // Applies the value (empty for a flag) to the options; false for a value
  // it refuses, with a message, or with none for refusal_'s.
  bool (*apply_)(const std::string& value, RunOptions& options,
                 std::string& error);
  // For a number: its default and range as --help and refusals show them,
  // and the refusal, "NAME REFUSAL, not VALUE", with the same stand-ins.
  std::string default_ = {};
  std::string least_ = {};
  std::string most_ = {};
  const char* refusal_ = nullptr;
};

// The entry's text with {default}, {least} and {most} filled in.
std::string withValues(const OptionEntry& entry, const std::string& text);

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
