#include "cli/command_line/options.h"

#include "cli/command_line/report_targets.h"
#include "model/contract.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <set>
#include <sstream>

namespace conformance {

namespace {

// --- Reading values.

// The whole numbers an option takes, both ends included.
struct CountRange {
  std::uint64_t least_;
  std::uint64_t most_;
};

bool parseCount(const std::string& text, CountRange range,
                std::uint64_t& value) {
  // strtoull() itself would skip leading spaces and accept a sign, turning "-1" into a huge
  // number, so the first character must be a digit.
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  // strtoull() reports overflow only through errno and does not clear it on success, so an old
  // value would look like a failure.
  errno = 0;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  // A character left over, as in "5x", refuses the whole text. The caller's value is written only
  // after all tests pass, so a refusal leaves it as it was.
  if (errno != 0 || *end != '\0' || parsed < range.least_ || parsed > range.most_)
    return false;
  value = parsed;
  return true;
}

// Below a millisecond a limit would be no time at all once in nanoseconds.
constexpr double kMinSeconds = 0.001;
// A million seconds is 1e15 nanoseconds, well within a 64-bit count.
constexpr double kMaxSeconds = 1e6;
// 2^40 MiB is 2^60 bytes, so the largest value accepted still fits 64 bits once turned into bytes.
constexpr CountRange kMemoryMiB{0, std::uint64_t(1) << 40};
constexpr CountRange kDocumentMiB{1, std::uint64_t(1) << 20};
constexpr CountRange kJobs{1, 1024};
constexpr CountRange kGenerated{1, kMaxGenerated};
// The whole 64-bit range: a number is refused here only when strtoull() overflows, as for
// 18446744073709551616.
constexpr CountRange kSeeds{0, UINT64_MAX};

// 5, 0.001, 1000000: as a person writes them.
std::string numberText(double number) {
  std::ostringstream text;
  // At the stream's usual six digits 1000000 would print as 1e+06; fifteen keep it plain and still
  // show 0.001 without rounding noise.
  text << std::setprecision(15) << number;
  return text.str();
}

std::string numberText(std::uint64_t number) { return std::to_string(number); }

bool parseSeconds(const std::string& text, double& value) {
  // strtod() also takes spaces, signs, "inf" and "nan"; requiring a digit or a point first keeps
  // those out.
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
    return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // A lone "." converts nothing and leaves end on the point, so it is refused here. A number too
  // large for a double comes back infinite and fails isfinite().
  if (*end != '\0' || !std::isfinite(parsed) || parsed < kMinSeconds ||
      parsed > kMaxSeconds)
    return false;
  value = parsed;
  return true;
}

// Sets the text of an option that needs one, refusing an empty value.
bool setText(const std::string& value, std::string& target,
             const std::string& message, std::string& error) {
  // Later checks read an empty text as "not given", as runOptionGiven() does for --locale, so an
  // empty value must not pass for a given one.
  if (value.empty()) {
    error = message;
    return false;
  }
  target = value;
  return true;
}

bool addSetting(const std::string& text, RunOptions& options,
                std::string& error) {
  // Splits at the first "=", so the value may hold more of them: "a=b=c" is key "a" with value
  // "b=c". The key must not be empty, but the value may be.
  const std::size_t separator = text.find('=');
  if (separator == std::string::npos || separator == 0) {
    error = "--setting takes KEY=VALUE, not " + text;
    return false;
  }
  const std::string key = text.substr(0, separator);
  const std::string value = text.substr(separator + 1);
  // A key given again replaces the earlier value and keeps its place, so settings_ holds each key
  // once.
  for (auto& setting : options.settings_) {
    if (setting.first == key) {
      setting.second = value;
      return true;
    }
  }
  options.settings_.emplace_back(key, value);
  return true;
}

// A refused number's message is the entry's refusal_.
bool setTimeout(const std::string& value, RunOptions& options, std::string&) {
  return parseSeconds(value, options.timeoutSeconds_);
}

bool setMemoryLimit(const std::string& value, RunOptions& options,
                    std::string&) {
  return parseCount(value, kMemoryMiB, options.memoryLimitMiB_);
}

bool setMaxDocumentSize(const std::string& value, RunOptions& options,
                        std::string&) {
  return parseCount(value, kDocumentMiB, options.maxDocumentMiB_);
}

bool setJobs(const std::string& value, RunOptions& options, std::string&) {
  std::uint64_t count = 0;
  if (!parseCount(value, kJobs, count)) return false;
  // The range check has already limited the count to 1024, so the narrower type loses nothing.
  options.jobs_ = static_cast<unsigned>(count);
  return true;
}

bool setGenerate(const std::string& value, RunOptions& options, std::string&) {
  std::uint64_t count = 0;
  if (!parseCount(value, kGenerated, count)) return false;
  // The flag and the count are set together, and only for a valid count. checkTogether() and
  // runOptionGiven() look at the flag.
  options.generate_ = true;
  options.generateCount_ = count;
  return true;
}

bool setSeed(const std::string& value, RunOptions& options, std::string&) {
  return parseCount(value, kSeeds, options.seed_);
}

bool setRecords(const std::string& value, RunOptions& options,
                std::string& error) {
  if (value == "all") options.records_ = RecordChoice::All;
  else if (value == "kinds") options.records_ = RecordChoice::Kinds;
  else if (value == "none") options.records_ = RecordChoice::None;
  else {
    // Writes its own message, so readOption() does not fall back to the entry's refusal_.
    error = "--records takes all, kinds or none, not " + value;
    return false;
  }
  return true;
}

bool setMinimizeTime(const std::string& value, RunOptions& options,
                     std::string&) {
  return parseSeconds(value, options.minimizeSeconds_);
}

// Shared by --timeout and --minimize-time. withValues() fills the marks from the entry, which
// gives "from 0.001 to 1000000" for both.
const char kSecondsRefusal[] =
    "takes a number of seconds from {least} to {most}";

bool setJudge(const std::string& value, RunOptions& options, std::string& error) {
  // A profile without a contract is refused here, with the known names joined by commas in the
  // table's order. Whether the profile also runs is not checked at this point.
  if (contractOf(value) == nullptr) {
    std::string names;
    for (const ProfileContract& contract : profileContracts())
      names += (names.empty() ? "" : ", ") + std::string(contract.profile_);
    error = "--judge: unknown profile " + value + " (known: " + names + ")";
    return false;
  }
  options.judge_ = value;
  return true;
}

// The --judge lines, each profile's contract from its table.
std::string judgeHelp() {
  // {default} stays in the text as a mark, to be filled by withValues() like those of the other
  // entries.
  std::string help = "judge acceptance on this profile, which must run\n"
                     "(default: {default} when it runs, else the first\n"
                     "--profile); the round trip, value and text checks\n"
                     "use its value. Each is judged against:";
  for (const ProfileContract& contract : profileContracts()) {
    std::string name = contract.profile_;
    // Pads the name to nine columns. With the two spaces before it, the contract's help starts at
    // column eleven, where the continuation lines below are indented to. A longer name would be
    // cut.
    name.resize(9, ' ');
    help += "\n  " + name;
    for (const char c : std::string(contract.help_))
      help += c == '\n' ? std::string("\n           ") : std::string(1, c);
  }
  return help;
}

// Must stay above kOptions: the --judge entry keeps this string's c_str(), and objects in one
// source file are initialised in the order they are defined.
const std::string kJudgeHelp = judgeHelp();

// --- The table. Help lines after the first are indented under the first.

using G = OptionGroup;
using Error = std::string;

const std::vector<OptionEntry> kOptions = {
    {"--profile", nullptr, "NAME", G::Run, true,
     "run this reader profile only (repeatable); all four\n"
     "by default:\n"
     "  rfc8259  CharReaderBuilder::strictMode, with\n"
     "           strictRoot and rejectDupKeys false\n"
     "  strict   CharReaderBuilder::strictMode\n"
     "  default  a default CharReaderBuilder\n"
     "  legacy   Json::Reader with Features::strictMode",
     [](const std::string& value, RunOptions& options, Error&) {
       // Names add up in the order given. An empty list after parsing means that --profile was not
       // used, which runOptionGiven() relies on.
       options.profiles_.push_back(value);
       return true;
     }},
    {"--judge", nullptr, "PROFILE", G::Run, false,
     kJudgeHelp.c_str(), setJudge, kJudgedProfile},
    {"--setting", nullptr, "KEY=VALUE", G::Run, true,
     "change a CharReaderBuilder setting of every\n"
     "builder-based profile (repeatable); VALUE is JSON,\n"
     "for example stackLimit=100000 or allowComments=true",
     addSetting},
    {"--timeout", nullptr, "SECONDS", G::Run, false,
     "time limit of each parse and of the round trip of\n"
     "each document (default {default}; at least {least})",
     setTimeout, numberText(kDefaultTimeoutSeconds), numberText(kMinSeconds),
     numberText(kMaxSeconds), kSecondsRefusal},
    {"--memory-limit", nullptr, "MIB", G::Run, false,
     "address-space cap of each worker process, in MiB\n"
     "(default {default}; 0 for none; at most the hard RLIMIT_AS)",
     setMemoryLimit, numberText(kDefaultMemoryLimitMiB), numberText(kMemoryMiB.least_),
     numberText(kMemoryMiB.most_), "takes a number of MiB"},
    {"--max-document-size", nullptr, "MIB", G::Run, false,
     "the read limit: a file over MIB MiB (default {default})\n"
     "is not read, checked before the library sees a\n"
     "byte of it, and is reported as not read",
     setMaxDocumentSize, numberText(kDefaultMaxDocumentMiB), numberText(kDocumentMiB.least_),
     numberText(kDocumentMiB.most_), "takes a number of MiB from {least} to {most}"},
    {"--jobs", nullptr, "N", G::Run, false,
     "worker processes run at once (default: one per core)", setJobs, {},
     numberText(kJobs.least_), numberText(kJobs.most_),
     "takes a number of workers from {least} to {most}"},
    {"--json", nullptr, "FILE", G::Run, false,
     "also write every outcome to FILE as JSON (written to\n"
     "a temporary file and renamed when the run ends)",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.jsonPath_, "--json needs a file name",
                      error);
     }},
    {"--locale", nullptr, "NAME", G::Run, false,
     "workers set the C and C++ global locales to NAME\n"
     "before they read or write, as applications do at\n"
     "start-up; outcomes are judged as under \"C\"",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.locale_, "--locale needs a locale name",
                      error);
     }},
    {"--generate", nullptr, "N", G::Run, false,
     "run N documents the runner makes itself instead of\n"
     "files: valid RFC 8259 texts weighted toward what breaks\n"
     "readers, and single-byte mutations of them; no PATH",
     setGenerate, {}, numberText(kGenerated.least_), numberText(kGenerated.most_),
     "takes a number of documents from {least} to {most}"},
    {"--seed", nullptr, "S", G::Run, false,
     "the set --generate makes (default {default}): the same seed\n"
     "gives the same documents on every machine",
     setSeed, numberText(kDefaultSeed), numberText(kSeeds.least_), numberText(kSeeds.most_),
     "takes a number from {least} to {most}"},
    {"--save-findings", nullptr, "DIR", G::Run, false,
     "write every deviating document to DIR (created when\n"
     "missing), under a name that re-runs as it was judged",
     [](const std::string& value, RunOptions& options, Error& error) {
       // For the report files "-" is standard output; a directory is no stream.
       if (value == "-") {
         error = "--save-findings needs a directory, not standard output (-)";
         return false;
       }
       return setText(value, options.findingsDirectory_,
                      "--save-findings needs a directory", error);
     }},
    {"--recursive", nullptr, nullptr, G::Run, true,
     "walk PATH directories into their subdirectories\n"
     "(hidden ones too; links to directories are not\n"
     "followed); documents named by their path under PATH",
     [](const std::string&, RunOptions& options, Error&) {
       // Flags ignore the value, which is empty for them because takeValue() refuses one.
       options.recursive_ = true;
       return true;
     }},
    {"--minimize", nullptr, nullptr, G::Run, true,
     "reduce the first document of every deviation kind to a\n"
     "small document of the same kind, run in the same workers",
     [](const std::string&, RunOptions& options, Error&) {
       options.minimize_ = true;
       return true;
     }},
    {"--minimize-time", nullptr, "SECONDS", G::Run, false,
     "the time --minimize spends on one kind (default {default})",
     setMinimizeTime, numberText(kDefaultMinimizeSeconds),
     numberText(kMinSeconds), numberText(kMaxSeconds), kSecondsRefusal},
    {"--help", "-h", nullptr, G::Run, true, "print this text and exit",
     [](const std::string&, RunOptions& options, Error&) {
       options.help_ = true;
       return true;
     }},
    {"--version", nullptr, nullptr, G::Run, true,
     "print the runner's version, the jsoncpp it was built\n"
     "against and the jsoncpp it loaded, and exit",
     [](const std::string&, RunOptions& options, Error&) {
       options.version_ = true;
       return true;
     }},
    {"--baseline", nullptr, "FILE", G::Reports, false,
     "compare with the --json FILE of an earlier run and\n"
     "print only what changed: outcomes, checks, documents\n"
     "added or removed (no progress lines, no records)",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.baselinePath_,
                      "--baseline needs a file name", error);
     }},
    {"--records", nullptr, "WHICH", G::Reports, false,
     "deviation records to print: all (the default for\n"
     "files), kinds (the first of each kind, the default for\n"
     "--generate) or none (the kinds table and summary only)",
     setRecords},
    {"--known", nullptr, "FILE", G::Reports, false,
     "the deviation kinds FILE lists (one a line, '# note'\n"
     "after it) are known: the exit status is 1 only for a\n"
     "kind not in FILE",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.knownPath_, "--known needs a file name",
                      error);
     }},
    {"--known-by-part", nullptr, nullptr, G::Reports, true,
     "with --known: a kind each of whose parts (between\n"
     "\" + \") is a part of some kind FILE lists is known\n"
     "too, as the fuzz target counts it (default: only the\n"
     "kinds FILE lists, whole)",
     [](const std::string&, RunOptions& options, Error&) {
       options.knownByPart_ = true;
       return true;
     }},
    {"--write-known", nullptr, "FILE", G::Reports, false,
     "write this run's deviation kinds to FILE in the format\n"
     "of --known, with counts and first documents as notes",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.writeKnownPath_,
                      "--write-known needs a file name", error);
     }},
    {"--junit", nullptr, "FILE", G::Reports, false,
     "also write JUnit XML to FILE: a testsuite per\n"
     "profile, a testcase per document",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.junitPath_, "--junit needs a file name",
                      error);
     }},
    {"--html", nullptr, "FILE", G::Reports, false,
     "also write a results page to FILE: one row per\n"
     "document, one column per profile",
     [](const std::string& value, RunOptions& options, Error& error) {
       return setText(value, options.htmlPath_, "--html needs a file name",
                      error);
     }},
    {"--shard", nullptr, "K/N", G::Reports, false,
     "run shard K (from 0) of N: the documents at run-order\n"
     "positions i with i % N == K; without it,\n"
     "GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS or\n"
     "TEST_SHARD_INDEX/TEST_TOTAL_SHARDS choose, and a\n"
     "file named by TEST_SHARD_STATUS_FILE is touched",
     [](const std::string& value, RunOptions& options, Error& error) {
       // Only emptiness is refused here; the K/N text is stored as it came, without being parsed.
       return setText(value, options.shard_, "--shard needs K/N", error);
     }},
    {"--merge", nullptr, nullptr, G::Reports, true,
     "run nothing: each PATH is a shard's --json output;\n"
     "the merged results are reported as the unsplit run's\n"
     "(records, summary, --json, --junit, --html, --baseline)",
     [](const std::string&, RunOptions& options, Error&) {
       // Only records the choice; checkMerge() later requires PATHs and refuses options that need
       // a run.
       options.merge_ = true;
       return true;
     }},
};

// --- Reading the command line.

struct CommandLine {
  int argc_;
  const char* const* argv_;
  // Index of the next unread argument. readArgument() advances it, and takeValue() does so once
  // more when the value is an argument of its own.
  int next_ = 0;
  bool optionsEnded_ = false;
  // Holds the long name even when the short one was typed, so "-h" and "--help" count as the same
  // option. It is also the only trace of options such as --seed, whose stored value may equal the
  // default.
  std::set<std::string> given_;  // options met so far, by name
};

// Names must match in full; abbreviations are not looked for. The pointer leads into kOptions and
// stays valid as long as the table does.
const OptionEntry* findOption(const std::string& name) {
  for (const OptionEntry& entry : kOptions)
    if (name == entry.name_ || (entry.shortName_ && name == entry.shortName_))
      return &entry;
  return nullptr;
}

// The value of the option just read: after '=' in the same argument, or the
// next argument.
bool takeValue(const OptionEntry& entry, bool inArgument, CommandLine& line,
               std::string& value, std::string& error) {
  if (entry.placeholder_ == nullptr) {
    // A flag is finished here without touching the next argument, so a PATH right after it is
    // still read as a PATH.
    if (!inArgument) return true;
    error = std::string(entry.name_) + " takes no value";
    // The files a merge reads are PATHs, not a value of --merge.
    if (std::string(entry.name_) == "--merge")
      error += ": the shards' files follow as PATHs";
    return false;
  }
  // readOption() has already split the value off. It counts as given even when empty, as in
  // "--json=", and the entry's function then decides.
  if (inArgument) return true;
  if (line.next_ == line.argc_) {
    error = std::string(entry.name_) + " needs a value";
    return false;
  }
  // The next argument is taken whatever it looks like, so in "--json -" the dash becomes the value
  // and not a PATH.
  value = line.argv_[line.next_++];
  return true;
}

bool noteGiven(const OptionEntry& entry, CommandLine& line, std::string& error) {
  // The insertion comes first in the test, so a repeatable option is noted as well; second is
  // false when the name was already there.
  if (line.given_.insert(entry.name_).second || entry.repeatable_) return true;
  error = std::string(entry.name_) + " is given more than once";
  return false;
}

bool readOption(const std::string& argument, CommandLine& line,
                RunOptions& options, std::string& error) {
  // --name VALUE or --name=VALUE
  std::string name = argument;
  std::string value;
  // The first "=" ends the name, so "--setting=stackLimit=100" gives "--setting" and
  // "stackLimit=100". Only arguments that begin with "--" are split: "-h=x" is looked up whole and
  // is unknown.
  const std::size_t equals = argument.find('=');
  const bool inArgument =
      argument.compare(0, 2, "--") == 0 && equals != std::string::npos;
  if (inArgument) {
    name = argument.substr(0, equals);
    value = argument.substr(equals + 1);
  }
  const OptionEntry* entry = findOption(name);
  if (entry == nullptr) {
    error = "unknown option " + argument;
    return false;
  }
  // The value is taken before the repeat check, so an option that lacks its value is reported as
  // such even when it is also a repeat.
  if (!takeValue(*entry, inArgument, line, value, error) ||
      !noteGiven(*entry, line, error))
    return false;
  // Cleared so that an empty error after a failed apply_ can only mean that the function left the
  // wording to the entry. "--jobs 0" then reads "--jobs takes a number of workers from 1 to 1024,
  // not 0".
  error.clear();
  if (entry->apply_(value, options, error)) return true;
  if (error.empty())
    error = std::string(entry->name_) + " " +
            withValues(*entry, entry->refusal_) + ", not " + value;
  return false;
}

bool readArgument(CommandLine& line, RunOptions& options, std::string& error) {
  const std::string argument = line.argv_[line.next_++];
  // A lone "-" and an empty argument are too short to be options and become PATHs. After "--"
  // everything is a PATH, even a second "--" or a name that starts with a dash.
  if (line.optionsEnded_ || argument.size() < 2 || argument[0] != '-') {
    options.paths_.push_back(argument);
    return true;
  }
  if (argument == "--") {
    line.optionsEnded_ = true;
    return true;
  }
  return readOption(argument, line, options, error);
}

// --- What only shows once the whole command line is read.

bool checkDistinctOutputs(const RunOptions& options, std::string& error) {
  const std::vector<ReportTarget>& targets = reportTargets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string& path = targetPath(options, targets[i]);
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      // Each pair is compared once, by the paths as spelled. Two empty paths are no clash, since
      // empty means that the output was not asked for.
      if (!path.empty() && path == targetPath(options, targets[j])) {
        error = std::string(targets[i].option_) + " and " +
                targets[j].option_ + " name the same file";
        return false;
      }
    }
  }
  return true;
}

// The shards' runs chose these, or they need a run's workers; a merge cannot
// change them.
const char* runOptionGiven(const CommandLine& line, const RunOptions& options) {
  // Most of these show in the options themselves, because their unset state is empty or false.
  // --minimize-time has a default in seconds_ form, so only given_ tells whether it was typed. The
  // first match in this order is the one the message names.
  if (!options.profiles_.empty()) return "--profile";
  if (!options.settings_.empty()) return "--setting";
  if (!options.shard_.empty()) return "--shard";
  if (options.generate_) return "--generate";
  if (!options.locale_.empty()) return "--locale";
  if (!options.findingsDirectory_.empty()) return "--save-findings";
  if (options.minimize_) return "--minimize";
  if (options.recursive_) return "--recursive";
  if (line.given_.count("--minimize-time") != 0) return "--minimize-time";
  return nullptr;
}

bool checkMerge(const CommandLine& line, const RunOptions& options,
                std::string& error) {
  if (!options.merge_) return true;
  // Tested before the run options, so a merge without files is told about the files first.
  if (options.paths_.empty()) {
    error = "--merge needs the shards' --json files";
    return false;
  }
  const char* runOption = runOptionGiven(line, options);
  if (runOption == nullptr) return true;
  error = std::string(runOption) + " does not go with --merge, which runs "
          "nothing";
  return false;
}

bool checkTogether(const CommandLine& line, const RunOptions& options,
                   std::string& error) {
  if (options.generate_ && !options.paths_.empty()) {
    error = "--generate runs generated documents only: no PATH with it";
    return false;
  }
  if (line.given_.count("--seed") != 0 && !options.generate_) {
    error = "--seed is for --generate";
    return false;
  }
  if (!checkDistinctOutputs(options, error) || !checkMerge(line, options, error))
    return false;
  if (line.given_.count("--minimize-time") != 0 && !options.minimize_) {
    error = "--minimize-time is for --minimize";
    return false;
  }
  if (options.knownByPart_ && options.knownPath_.empty()) {
    error = "--known-by-part is for --known: it changes what the FILE's kinds know";
    return false;
  }
  return true;
}

} // namespace

const std::vector<OptionEntry>& optionTable() { return kOptions; }

std::string withValues(const OptionEntry& entry, const std::string& text) {
  // Pointers to the entry's own strings, so nothing is copied; entry must live through the call,
  // which it does.
  const std::pair<const char*, const std::string*> fields[] = {
      {"{default}", &entry.default_},
      {"{least}", &entry.least_},
      {"{most}", &entry.most_}};
  std::string filled = text;
  // The search resumes after the inserted value, so a value that itself held a mark would not be
  // expanded again and the loop always ends. A mark whose value is empty simply disappears from
  // the text.
  for (const auto& [mark, value] : fields)
    for (std::size_t at = filled.find(mark); at != std::string::npos;
         at = filled.find(mark, at + value->size()))
      filled.replace(at, std::string(mark).size(), *value);
  return filled;
}

bool parseOptions(int argc, const char* const* argv, RunOptions& options,
                  std::string& error) {
  // Starts from the defaults, so nothing from an earlier use of the object survives. After a
  // failure it holds whatever was read up to that point and should not be used.
  options = RunOptions();
  // Reading starts at element 0, so argv must begin with the first real argument; a program name
  // left in front would be taken for a PATH.
  CommandLine line{argc, argv, 0, false, {}};
  while (line.next_ < argc)
    if (!readArgument(line, options, error)) return false;
  // Runs even when --help or --version was given, so a contradictory command line fails with them
  // too.
  return checkTogether(line, options, error);
}

} // namespace conformance
