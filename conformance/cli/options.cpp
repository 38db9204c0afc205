/*
 * Turns the command line into RunOptions and holds the --help text. parseOptions() walks the
 * arguments once from left to right, checks each value as it meets it and stops at the first
 * error. Rules that involve several options wait until the loop has ended, since options may come
 * in any order. Most text fields use the empty string for "not given", which is why empty values
 * are refused for them.
 */
#include "cli/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace conformance {

namespace {

// Accepts plain decimal digits up to maximum, and leaves value alone on failure. The first
// character must be a digit because strtoull would also take leading spaces and a sign, and would
// turn "-1" into the largest number.
bool parseCount(const std::string& text, std::uint64_t maximum,
                std::uint64_t& value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char* end = nullptr;
  // strtoull reports overflow through errno but does not clear it on success, so an old error
  // would make a good number fail.
  errno = 0;
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused; "010" is 10, since the base is fixed. When maximum is
  // UINT64_MAX, as for --seed, errno alone catches a number that is too large.
  if (errno != 0 || *end != '\0' || parsed > maximum) return false;
  value = parsed;
  return true;
}

// Accepts fractions and exponents, such as ".5" or "1e3", above 0 and up to 1000000. The test of
// the first character keeps out signs, spaces, "inf" and "nan", which strtod would read.
bool parseSeconds(const std::string& text, double& value) {
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.'))
    return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // A lone "." converts nothing, so end still points at it and it is refused. "1e400" becomes
  // infinity and fails isfinite(), and a number so small that it rounds to 0 fails the test
  // against 0.
  if (*end != '\0' || !std::isfinite(parsed) || parsed <= 0 || parsed > 1e6)
    return false;
  value = parsed;
  return true;
}

// Keeps one entry per key: the last value wins but stays at the place of the first. a=1, b=2, a=3
// gives a=3, b=2.
void addSetting(const std::string& key, const std::string& value,
                RunOptions& options) {
  for (auto& setting : options.settings_) {
    if (setting.first == key) {
      setting.second = value;
      return;
    }
  }
  options.settings_.emplace_back(key, value);
}

// --- Comparing, reporting and splitting.

bool takesReportValue(const std::string& name) {
  // Each name listed here needs its own branch in setReportOption(), whose final else stores the
  // value as the shard.
  return name == "--baseline" || name == "--junit" || name == "--html" ||
         name == "--shard";
}

bool setReportOption(const std::string& name, const std::string& value,
                     RunOptions& options, std::string& error) {
  // An empty value would look the same as an option that was not given. This catches both
  // "--html=" and an empty argument after the name.
  if (value.empty()) {
    error = name + (name == "--shard" ? " needs K/N" : " needs a file name");
    return false;
  }
  if (name == "--baseline") options.baselinePath_ = value;
  else if (name == "--junit") options.junitPath_ = value;
  else if (name == "--html") options.htmlPath_ = value;
  else options.shard_ = value;
  return true;
}

// What only shows once the whole command line is read.
bool checkReportOptions(const RunOptions& options, std::string& error) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--json", &options.jsonPath_},
      {"--junit", &options.junitPath_},
      {"--html", &options.htmlPath_}};
  // Compares each pair once: --json with --junit, --json with --html, --junit with --html. The
  // bound 3 is the length of outputs and must grow with it.
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i + 1; j < 3; ++j) {
      // Testing one side for emptiness is enough, since equal strings are both empty or both not.
      // The comparison is of the text alone, so "a.xml" and "./a.xml" count as different here.
      if (!outputs[i].second->empty() &&
          *outputs[i].second == *outputs[j].second) {
        error = std::string(outputs[i].first) + " and " + outputs[j].first +
                " name the same file";
        return false;
      }
    }
  }
  if (!options.merge_) return true;
  if (options.paths_.empty()) {
    error = "--merge needs the shards' --json files";
    return false;
  }
  // The shards' runs chose these; a merge cannot change them.
  const char* runOption = !options.profiles_.empty()   ? "--profile"
                          : !options.settings_.empty() ? "--setting"
                          : !options.shard_.empty()    ? "--shard"
                          : options.generate_          ? "--generate"
                          : !options.locale_.empty()   ? "--locale"
                          : !options.findingsDirectory_.empty()
                              ? "--save-findings"
                              : nullptr;
  // Only the first conflicting option in the order above is named, even when several were given.
  if (runOption != nullptr) {
    error = std::string(runOption) + " does not go with --merge, which runs "
            "nothing";
    return false;
  }
  return true;
}

// --- end of comparing, reporting and splitting

} // namespace

// Expects the arguments without the program name, as main passes them. Options are reset first, so
// nothing from an earlier call remains; after a failure they hold whatever was read up to the
// error and should not be used.
bool parseOptions(int argc, const char* const* argv, RunOptions& options,
                  std::string& error) {
  options = RunOptions();
  bool optionsEnded = false;
  bool seedGiven = false;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i];
    // A lone "-" and an empty argument are taken as paths, and so is everything after "--", which
    // lets a file name start with a dash. A second "--" is therefore a path as well.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      options.paths_.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Reading goes on after --help, so a mistake elsewhere on the command line is still reported
    // instead of the help.
    if (argument == "--help" || argument == "-h") {
      options.help_ = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    std::string name = argument;
    std::string value;
    bool hasValue = false;
    // Splits at the first '=' only: "--setting=stackLimit=5" gives the name "--setting" and the
    // value "stackLimit=5". Arguments with a single dash are not split.
    const std::size_t equals = argument.find('=');
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      hasValue = true;
    }
    // Comparing, reporting and splitting.
    if (name == "--merge") {
      if (hasValue) {
        error = "--merge takes no value: the shards' files follow as PATHs";
        return false;
      }
      options.merge_ = true;
      continue;
    }
    if (takesReportValue(name)) {
      if (!hasValue) {
        if (i + 1 == argc) {
          error = name + " needs a value";
          return false;
        }
        // Takes the next argument whatever it looks like, even one starting with a dash, and steps
        // i past it so that it is not read again as an option or a path.
        value = argv[++i];
      }
      if (!setReportOption(name, value, options, error)) return false;
      continue;
    }
    // Must list each name handled in the chain below. The last else there is --json, so a name
    // added here without a branch of its own would overwrite jsonPath_.
    const bool takesValue = name == "--profile" || name == "--setting" ||
                            name == "--timeout" || name == "--memory-limit" ||
                            name == "--jobs" || name == "--json" ||
                            name == "--locale" || name == "--generate" ||
                            name == "--seed" || name == "--save-findings";
    // Comes before the search for a value, so that an unknown option at the end of the line is
    // called unknown rather than short of a value.
    if (!takesValue) {
      error = "unknown option " + argument;
      return false;
    }
    if (!hasValue) {
      if (i + 1 == argc) {
        error = name + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    std::uint64_t count = 0;
    if (name == "--profile") {
      options.profiles_.push_back(value);
    } else if (name == "--setting") {
      const std::size_t separator = value.find('=');
      // Refuses a missing '=' and an empty key. An empty value, as in "key=", passes, and any
      // further '=' belongs to the value. Whether the key exists is not checked here.
      if (separator == std::string::npos || separator == 0) {
        error = "--setting takes KEY=VALUE, not " + value;
        return false;
      }
      addSetting(value.substr(0, separator), value.substr(separator + 1), options);
    } else if (name == "--timeout") {
      if (!parseSeconds(value, options.timeoutSeconds_)) {
        error = "--timeout takes a number of seconds above 0, not " + value;
        return false;
      }
    } else if (name == "--memory-limit") {
      // The limit of 2^40 MiB is 2^60 bytes, so the number still fits 64 bits when turned into
      // bytes. 0 is accepted and means no cap.
      if (!parseCount(value, std::uint64_t(1) << 40, count)) {
        error = "--memory-limit takes a number of MiB, not " + value;
        return false;
      }
      options.memoryLimitMiB_ = count;
    } else if (name == "--jobs") {
      // 0 is refused because jobs_ uses it for "not given", where runConformance() takes the
      // number of cores. The upper limit also keeps the cast to unsigned from losing anything.
      if (!parseCount(value, 1024, count) || count == 0) {
        error = "--jobs takes a number of workers from 1 to 1024, not " + value;
        return false;
      }
      options.jobs_ = static_cast<unsigned>(count);
    } else if (name == "--locale") {
      if (value.empty()) {
        error = "--locale needs a locale name";
        return false;
      }
      options.locale_ = value;
    } else if (name == "--generate") {
      if (!parseCount(value, kMaxGenerated, count) || count == 0) {
        error = "--generate takes a number of documents from 1 to " +
                std::to_string(kMaxGenerated) + ", not " + value;
        return false;
      }
      options.generate_ = true;
      options.generateCount_ = count;
    } else if (name == "--seed") {
      if (!parseCount(value, UINT64_MAX, count)) {
        error = "--seed takes a number from 0 to " + std::to_string(UINT64_MAX) +
                ", not " + value;
        return false;
      }
      options.seed_ = count;
      // Remembered apart from seed_, because a seed equal to the default could not be told from
      // one that was not given.
      seedGiven = true;
    } else if (name == "--save-findings") {
      if (value.empty()) {
        error = "--save-findings needs a directory";
        return false;
      }
      options.findingsDirectory_ = value;
    } else {
      if (value.empty()) {
        error = "--json needs a file name";
        return false;
      }
      options.jsonPath_ = value;
    }
  }
  // Tested after the loop, since a PATH may come before or after --generate.
  if (options.generate_ && !options.paths_.empty()) {
    error = "--generate runs generated documents only: no PATH with it";
    return false;
  }
  if (seedGiven && !options.generate_) {
    error = "--seed is for --generate";
    return false;
  }
  if (!checkReportOptions(options, error)) return false;
  return true;
}

// One literal text that nothing ties to parseOptions(): a new option, a changed default or another
// limit must be entered here by hand.
std::string usageText() {
  return R"(Usage: conformance_runner [OPTION...] [PATH...]

Runs the readers and the writer of jsoncpp on JSON documents and reports
where they deviate from RFC 8259. Each PATH is a file, or a directory whose
*.json files are run (not recursively) in bytewise order of their names.
Without PATH, the corpus that ships with the runner is run.

A file named y_* must be accepted and n_* must be rejected; i_* may go
either way. For any other name the reference parser (simdjson) decides:
what it accepts must be accepted, what it rejects must be rejected, and
what it refuses only for a limit of its own may go either way. r_* files
must be accepted and printed back byte for byte by the compact writer
("indentation" ""); a difference is a text change. Acceptance is judged on
the rfc8259 profile, whose value must also equal the reference's value
wherever both accept. Under every profile, a crash or a time-out deviates,
and so does a round trip (the value written and read back) that changes
the value.

On a terminal, progress is one line that updates; into a file or a pipe,
one line per document.

Options:
  --profile NAME       run this reader profile only (repeatable); all four
                       by default:
                         rfc8259  CharReaderBuilder::strictMode, with
                                  strictRoot and rejectDupKeys false
                         strict   CharReaderBuilder::strictMode
                         default  a default CharReaderBuilder
                         legacy   Json::Reader with Features::strictMode
  --setting KEY=VALUE  change a CharReaderBuilder setting of every
                       builder-based profile (repeatable); VALUE is JSON,
                       for example stackLimit=100000 or allowComments=true
  --timeout SECONDS    time limit of each parse and of the round trip of
                       each document (default 5)
  --memory-limit MIB   address-space cap of each worker process, in MiB
                       (default 2048; 0 for none)
  --jobs N             worker processes run at once (default: one per core)
  --json FILE          also write every outcome to FILE as JSON (written to
                       a temporary file and renamed when the run ends)
  --locale NAME        workers set the C and C++ global locales to NAME
                       before they read or write, as applications do at
                       start-up; outcomes are judged as under "C"
  --generate N         run N documents the runner makes itself instead of
                       files: valid RFC 8259 texts weighted toward what breaks
                       readers, and single-byte mutations of them; no PATH
  --seed S             the set --generate makes (default 1): the same seed
                       gives the same documents on every machine
  --save-findings DIR  write every deviating document to DIR (created when
                       missing), under a name that re-runs as it was judged
  --help               print this text and exit

Comparing, reporting and splitting:
  --baseline FILE      compare with the --json FILE of an earlier run and
                       print only what changed: outcomes, checks, documents
                       added or removed (no progress lines, no records)
  --junit FILE         also write JUnit XML to FILE: a testsuite per
                       profile, a testcase per document
  --html FILE          also write a results page to FILE: one row per
                       document, one column per profile
  --shard K/N          run shard K (from 0) of N: the documents at run-order
                       positions i with i % N == K; without it,
                       GTEST_SHARD_INDEX/GTEST_TOTAL_SHARDS or
                       TEST_SHARD_INDEX/TEST_TOTAL_SHARDS choose, and a
                       file named by TEST_SHARD_STATUS_FILE is touched
  --merge              run nothing: each PATH is a shard's --json output;
                       the merged results are reported as the unsplit run's
                       (records, summary, --json, --junit, --html, --baseline)

The --junit and --html files are written like --json. A FILE that is a
symbolic link is followed, and the file it leads to is replaced; a FIFO or
a device is written directly. FILE - is standard output, for one report at
most; the text report then goes to standard error. No report file may be
another report file, a PATH's document, a shard or the --baseline FILE.

Exit status: 0 when no document deviates, 1 when one does (a text change
included), 2 for a bad command line, an unreadable or empty PATH, an
unknown profile, setting or locale, an unwritable --json FILE or
--save-findings DIR (then nothing is run or written).
With --baseline, 0 when nothing changed and 1 when something did; 2 also
when FILE is not a runner output. With --merge, 2 also for a file that is
not a shard's output and for missing or overlapping shards. --junit and
--html files that cannot be written are refused like --json. 2 also when
the report cannot be written on standard output.
)";
}

} // namespace conformance
