// The runner's command line read from its table of options: every option
// with its value, the values refused, and --help generated from the table.
#include "cli/command_line/options.h"
#include "cli/command_line/report_targets.h"
#include "cli/command_line/version.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace conformance {
namespace {

// Runs command lines through parseOptions and checks either the field a value ends up in or the
// exact text of the refusal. Several tests walk optionTable() and fetch a matching Sample by
// option name, so an option added to the table fails here until samples() has an entry for it. The
// samples are built once and only read, and each parse starts from a fresh Parsed, so the tests do
// not depend on their order. The last two tests cover the report targets, which may not share a
// file, and the version taken from a library's path.
struct Parsed {
  bool ok = false;
  RunOptions options;
  std::string error;
};

// The argument list starts at the first option, with no program name in front. argv borrows its
// pointers from args, which must stay unchanged until parseOptions returns. The result is handed
// back even on failure, so that a test can read error.
Parsed parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Parsed parsed;
  parsed.ok = parseOptions(static_cast<int>(argv.size()), argv.data(),
                           parsed.options, parsed.error);
  return parsed;
}

// For every option of the table: a value it takes (none for a flag), what
// else the command line needs with it, and where the value lands.
struct Sample {
  std::string value;
  // Companions without which the option alone would be refused: --seed needs --generate 1,
  // --minimize-time needs --minimize and --merge needs a file.
  std::vector<std::string> with;
  std::function<bool(const RunOptions&)> landed;
};

const std::map<std::string, Sample>& samples() {
  static const std::map<std::string, Sample> kSamples = {
      {"--profile", {"strict", {}, [](const RunOptions& o) {
         return o.profiles_ == std::vector<std::string>{"strict"}; }}},
      {"--judge", {"strict", {}, [](const RunOptions& o) { return o.judge_ == "strict"; }}},
      {"--setting", {"stackLimit=7", {}, [](const RunOptions& o) {
         return o.settings_.size() == 1 && o.settings_[0].first == "stackLimit" &&
                o.settings_[0].second == "7"; }}},
      {"--timeout", {"0.25", {}, [](const RunOptions& o) {
         return o.timeoutSeconds_ == 0.25; }}},
      {"--memory-limit", {"0", {}, [](const RunOptions& o) {
         return o.memoryLimitMiB_ == 0; }}},
      {"--max-document-size", {"5", {}, [](const RunOptions& o) {
         return o.maxDocumentMiB_ == 5; }}},
      {"--jobs", {"3", {}, [](const RunOptions& o) { return o.jobs_ == 3; }}},
      {"--json", {"out.json", {}, [](const RunOptions& o) {
         return o.jsonPath_ == "out.json"; }}},
      {"--locale", {"de_DE.UTF-8", {}, [](const RunOptions& o) {
         return o.locale_ == "de_DE.UTF-8"; }}},
      {"--generate", {"12", {}, [](const RunOptions& o) {
         return o.generate_ && o.generateCount_ == 12; }}},
      {"--seed", {"18446744073709551615", {"--generate", "1"},
                  [](const RunOptions& o) { return o.seed_ == UINT64_MAX; }}},
      {"--save-findings", {"found", {}, [](const RunOptions& o) {
         return o.findingsDirectory_ == "found"; }}},
      {"--minimize", {"", {}, [](const RunOptions& o) { return o.minimize_; }}},
      {"--recursive", {"", {}, [](const RunOptions& o) { return o.recursive_; }}},
      {"--minimize-time", {"2.5", {"--minimize"}, [](const RunOptions& o) {
         return o.minimizeSeconds_ == 2.5; }}},
      {"--records", {"none", {}, [](const RunOptions& o) {
         return o.records_ == RecordChoice::None; }}},
      {"--known", {"known.txt", {}, [](const RunOptions& o) {
         return o.knownPath_ == "known.txt"; }}},
      {"--known-by-part", {"", {"--known", "known.txt"}, [](const RunOptions& o) {
         return o.knownByPart_ && o.knownPath_ == "known.txt"; }}},
      {"--write-known", {"new.txt", {}, [](const RunOptions& o) {
         return o.writeKnownPath_ == "new.txt"; }}},
      {"--help", {"", {}, [](const RunOptions& o) { return o.help_; }}},
      {"--version", {"", {}, [](const RunOptions& o) { return o.version_; }}},
      {"--baseline", {"old.json", {}, [](const RunOptions& o) {
         return o.baselinePath_ == "old.json"; }}},
      {"--junit", {"out.xml", {}, [](const RunOptions& o) {
         return o.junitPath_ == "out.xml"; }}},
      {"--html", {"out.html", {}, [](const RunOptions& o) {
         return o.htmlPath_ == "out.html"; }}},
      {"--shard", {"1/3", {}, [](const RunOptions& o) { return o.shard_ == "1/3"; }}},
      {"--merge", {"", {"a.json"}, [](const RunOptions& o) {
         return o.merge_ && o.paths_ == std::vector<std::string>{"a.json"}; }}},
  };
  return kSamples;
}

// A missing sample is a failure that does not stop the test. The caller then gets an entry with no
// value, no companions and an empty landed, which must be tested before it is called, since
// calling an empty std::function throws.
const Sample& sampleOf(const OptionEntry& entry) {
  const auto found = samples().find(entry.name_);
  EXPECT_NE(found, samples().end()) << entry.name_ << " has no sample here";
  static const Sample kNone;
  return found == samples().end() ? kNone : found->second;
}

// Takes args by value, so the caller's list stays as it was. The companions go at the end, which
// keeps the option under test next to its value: --seed=7 becomes --seed=7 --generate 1.
std::vector<std::string> withSample(const OptionEntry& entry,
                                    std::vector<std::string> args) {
  const std::vector<std::string>& with = sampleOf(entry).with;
  args.insert(args.end(), with.begin(), with.end());
  return args;
}

bool takesValue(const OptionEntry& entry) { return entry.placeholder_ != nullptr; }

TEST(OptionsTest, EveryOptionOfTheTableLandsInBothForms) {
  // With equal sizes and a sample found for each entry, no sample can be left over for an option
  // the table lost, provided the table's names are distinct.
  EXPECT_EQ(optionTable().size(), samples().size());
  for (const OptionEntry& entry : optionTable()) {
    const Sample& sample = sampleOf(entry);
    if (!sample.landed) continue;
    // A flag is tried by name alone. An option with a value is tried as --jobs 3 and as --jobs=3,
    // which have to give the same result.
    std::vector<std::vector<std::string>> forms = {{entry.name_}};
    if (takesValue(entry))
      forms = {{entry.name_, sample.value}, {std::string(entry.name_) + "=" + sample.value}};
    if (entry.shortName_ != nullptr) forms.push_back({entry.shortName_});
    for (const auto& form : forms) {
      const Parsed parsed = parse(withSample(entry, form));
      ASSERT_TRUE(parsed.ok) << form[0] << ": " << parsed.error;
      EXPECT_TRUE(sample.landed(parsed.options)) << form[0];
    }
  }
}

TEST(OptionsTest, DefaultsWithoutOptions) {
  // After -- an argument is a PATH even if it looks like an option, so --json lands in paths_ and
  // jsonPath_ stays empty.
  const Parsed parsed = parse({"a.json", "--", "--json"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const RunOptions& options = parsed.options;
  EXPECT_EQ(options.paths_, (std::vector<std::string>{"a.json", "--json"}));
  EXPECT_EQ(options.timeoutSeconds_, 5);
  EXPECT_EQ(options.memoryLimitMiB_, 2048u);
  // 0 stands for no --jobs given; the option itself refuses 0 and takes 1 to 1024.
  EXPECT_EQ(options.jobs_, 0u);
  EXPECT_EQ(options.seed_, kDefaultSeed);
  EXPECT_TRUE(options.jsonPath_.empty());
  EXPECT_FALSE(options.help_ || options.version_ || options.merge_);
}

TEST(OptionsTest, ValueMissingAtTheEnd) {
  for (const OptionEntry& entry : optionTable()) {
    if (!takesValue(entry)) continue;
    // The option comes last so that nothing is left to take as its value. With --generate the PATH
    // would be refused as well, so this also fixes that the missing value is reported first.
    const Parsed parsed = parse({"a.json", entry.name_});
    EXPECT_FALSE(parsed.ok) << entry.name_;
    EXPECT_EQ(parsed.error, std::string(entry.name_) + " needs a value");
  }
}

TEST(OptionsTest, SingleValuedOptionGivenTwiceIsRefused) {
  for (const OptionEntry& entry : optionTable()) {
    if (entry.repeatable_) continue;
    const std::string value = sampleOf(entry).value;
    // One use has the value apart and the other after an equals sign, so the parser has to count
    // both spellings as the same option. The companions leave repetition as the one thing wrong.
    const Parsed parsed =
        parse(withSample(entry, {entry.name_, value, std::string(entry.name_) + "=" + value}));
    EXPECT_FALSE(parsed.ok) << entry.name_;
    EXPECT_EQ(parsed.error, std::string(entry.name_) + " is given more than once");
  }
}

TEST(OptionsTest, RepeatableOptionsGatherOrKeepTheLaterSetting) {
  const Parsed parsed =
      parse({"--profile", "strict", "--profile=legacy", "--setting", "a=1",
             "--setting", "b=2", "--setting", "a=3", "--help", "--help"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.options.profiles_, (std::vector<std::string>{"strict", "legacy"}));
  // Order counts in this comparison: a=3 replaces the earlier 1, and a still stands before b.
  const std::vector<std::pair<std::string, std::string>> settings = {{"a", "3"},
                                                                     {"b", "2"}};
  EXPECT_EQ(parsed.options.settings_, settings);
}

struct Refused {
  std::vector<std::string> args;
  std::string error;
};

TEST(OptionsTest, MalformedValuesAndCombinationsAreRefused) {
  const std::string seconds = "--timeout takes a number of seconds from 0.001 to 1000000, not ";
  const Refused cases[] = {
      {{"--timeout", "0"}, seconds + "0"},
      {{"--timeout", "1e-320"}, seconds + "1e-320"},
      {{"--timeout", "0.0009"}, seconds + "0.0009"},
      {{"--timeout", "nan"}, seconds + "nan"},
      {{"--timeout", "inf"}, seconds + "inf"},
      {{"--timeout=-1"}, seconds + "-1"},
      {{"--timeout", "2e6"}, seconds + "2e6"},
      {{"--timeout", "1s"}, seconds + "1s"},
      {{"--jobs", "0"}, "--jobs takes a number of workers from 1 to 1024, not 0"},
      {{"--jobs", "1025"}, "--jobs takes a number of workers from 1 to 1024, not 1025"},
      {{"--memory-limit", "-5"}, "--memory-limit takes a number of MiB, not -5"},
      {{"--max-document-size", "0"},
       "--max-document-size takes a number of MiB from 1 to 1048576, not 0"},
      {{"--generate", "0"},
       "--generate takes a number of documents from 1 to 4294967295, not 0"},
      {{"--generate", "1", "--seed", "x"},
       "--seed takes a number from 0 to 18446744073709551615, not x"},
      {{"--setting", "=1"}, "--setting takes KEY=VALUE, not =1"},
      {{"--setting", "strictRoot"}, "--setting takes KEY=VALUE, not strictRoot"},
      {{"--json="}, "--json needs a file name"},
      {{"--shard="}, "--shard needs K/N"},
      {{"--locale", ""}, "--locale needs a locale name"},
      {{"--save-findings="}, "--save-findings needs a directory"},
      {{"--minimize-time", "0"},
       "--minimize-time takes a number of seconds from 0.001 to 1000000, not 0"},
      {{"--minimize-time", "soon"},
       "--minimize-time takes a number of seconds from 0.001 to 1000000, not soon"},
      {{"--records", "some"}, "--records takes all, kinds or none, not some"},
      {{"--records="}, "--records takes all, kinds or none, not "},
      {{"--known="}, "--known needs a file name"},
      {{"--json", "k", "--write-known", "k"}, "--json and --write-known name the same file"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--merge=a.json"}, "--merge takes no value: the shards' files follow as PATHs"},
      {{"--version=1"}, "--version takes no value"},
      {{"--generate", "3", "a.json"},
       "--generate runs generated documents only: no PATH with it"},
      {{"--seed", "3"}, "--seed is for --generate"},
      {{"--minimize-time", "3"}, "--minimize-time is for --minimize"},
      {{"--known-by-part", "a.json"},
       "--known-by-part is for --known: it changes what the FILE's kinds know"},
      {{"--known-by-part=yes"}, "--known-by-part takes no value"},
      {{"--save-findings", "-"},
       "--save-findings needs a directory, not standard output (-)"},
      {{"--json", "a", "--html", "a"}, "--json and --html name the same file"},
      {{"--merge"}, "--merge needs the shards' --json files"},
      {{"--merge", "--shard", "0/2", "a.json"},
       "--shard does not go with --merge, which runs nothing"},
      {{"--merge", "--minimize", "a.json"},
       "--minimize does not go with --merge, which runs nothing"},
      {{"--merge", "--recursive", "a.json"},
       "--recursive does not go with --merge, which runs nothing"},
      {{"--merge", "--minimize-time", "5", "a.json"},
       "--minimize-time does not go with --merge, which runs nothing"},
  };
  for (const Refused& refused : cases) {
    const Parsed parsed = parse(refused.args);
    EXPECT_FALSE(parsed.ok) << refused.args[0];
    EXPECT_EQ(parsed.error, refused.error);
  }
}

TEST(OptionsTest, TimeoutFromAMillisecond) {
  // The least value allowed is itself accepted, where 0.0009 is refused, and a number may start
  // with the point.
  const Parsed parsed = parse({"--timeout", ".001"});
  ASSERT_TRUE(parsed.ok) << parsed.error;
  EXPECT_EQ(parsed.options.timeoutSeconds_, 0.001);
}

TEST(OptionsTest, HelpListsEveryOptionOfTheTable) {
  const std::string help = usageText();
  for (const OptionEntry& entry : optionTable()) {
    // The line break and two spaces tie the name to the start of its own line. The two spaces
    // searched for after it keep --minimize from being found in the line of --minimize-time.
    std::string listed = std::string("\n  ") + entry.name_;
    if (takesValue(entry)) listed += std::string(" ") + entry.placeholder_;
    EXPECT_NE(help.find(listed + "  "), std::string::npos) << listed;
    const std::string shown = withValues(entry, entry.help_);
    const std::string firstLine = shown.substr(0, shown.find('\n'));
    EXPECT_NE(help.find(firstLine + "\n"), std::string::npos) << entry.name_;
  }
}

// A number option takes both ends of its range and refuses what is no
// number with its own refusal; --help's default is the one parsing leaves.
TEST(OptionsTest, NumberRangesAndDefaultsComeFromTheTable) {
  const RunOptions defaults;
  // Options whose table entry states a default. Seconds go through int because std::to_string of a
  // double would give 5.000000 where the table has 5, so the cast suits defaults in whole seconds.
  const std::map<std::string, std::function<std::string(const RunOptions&)>>
      shownDefault = {
          {"--timeout", [](const RunOptions& o) { return std::to_string(int(o.timeoutSeconds_)); }},
          {"--memory-limit", [](const RunOptions& o) { return std::to_string(o.memoryLimitMiB_); }},
          {"--max-document-size", [](const RunOptions& o) { return std::to_string(o.maxDocumentMiB_); }},
          {"--seed", [](const RunOptions& o) { return std::to_string(o.seed_); }},
          {"--minimize-time", [](const RunOptions& o) { return std::to_string(int(o.minimizeSeconds_)); }},
      };
  for (const OptionEntry& entry : optionTable()) {
    // Without a refusal text the option is not checked as a number, and its default_ is not looked
    // at either.
    if (entry.refusal_ == nullptr) continue;
    const std::vector<std::string> with = sampleOf(entry).with;
    for (const std::string& value : {entry.least_, entry.most_, std::string("x")}) {
      std::vector<std::string> args = with;
      args.insert(args.end(), {entry.name_, value});
      const Parsed parsed = parse(args);
      EXPECT_EQ(parsed.ok, value != "x") << entry.name_ << " " << value;
      if (value == "x") {
        EXPECT_EQ(parsed.error, std::string(entry.name_) + " " +
                                    withValues(entry, entry.refusal_) + ", not x");
      }
    }
    // A number option that shownDefault does not list must have an empty default_, so giving one a
    // default in the table needs a new entry above.
    const auto shown = shownDefault.find(entry.name_);
    if (shown != shownDefault.end())
      EXPECT_EQ(entry.default_, shown->second(defaults)) << entry.name_;
    else
      EXPECT_EQ(entry.default_, "") << entry.name_;
  }
}

// Every report file is an option taking FILE that lands in its own path,
// and any two naming one file are refused.
TEST(ReportTargetsTest, EachIsAFileOptionAndNoTwoShareAFile) {
  const std::vector<ReportTarget>& targets = reportTargets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Parsed alone = parse({targets[i].option_, "out"});
    ASSERT_TRUE(alone.ok) << alone.error;
    EXPECT_EQ(targetPath(alone.options, targets[i]), "out");
    EXPECT_EQ(textReportStream(alone.options), stdout);
    // The text report moves to standard error once - gives standard output to the report file, so
    // that the two are not mixed in one stream.
    EXPECT_EQ(textReportStream(parse({targets[i].option_, "-"}).options), stderr);
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      // The later target is given first, yet the message must name targets[i] first: its order
      // follows the list of targets and not the command line.
      const Parsed both =
          parse({targets[j].option_, "same", targets[i].option_, "same"});
      EXPECT_FALSE(both.ok);
      EXPECT_EQ(both.error, std::string(targets[i].option_) + " and " +
                                targets[j].option_ + " name the same file");
    }
  }
}

TEST(VersionTest, VersionIsReadFromTheLibraryFileName) {
  // Only the file name counts, and all that follows .so. must be a version: a.so.1 in the
  // directory gives nothing, and 1.9.5-debug is unknown as a whole instead of being cut to 1.9.5.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/lib/x86_64-linux-gnu/libjsoncpp.so.1.9.5", "1.9.5"},
      {"libjsoncpp.so.25", "25"},
      {"/opt/a.so.1/libjsoncpp.so", "unknown"},
      {"/opt/lib/libjsoncpp.so.1.9.5-debug", "unknown"},
      {"/opt/lib/libjsoncpp.so.", "unknown"},
      {"/usr/bin/conformance_runner", "unknown"},
  };
  for (const auto& [path, version] : cases)
    EXPECT_EQ(versionOfLibraryFile(path), version) << path;
}

} // namespace
} // namespace conformance
