// conformance_runner through its command line: small corpora written by each
// test into a directory of its own, the printed report, the exit status and
// the --json output read back with simdjson.
#include <gtest/gtest.h>
#include <json/json.h>
#include <json/version.h>
#include <simdjson.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "peers/peer.h"
#include "runner_process.h"
#include "support/sanitizer.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using runner_process::RunnerRun;

// Sorted because directory_iterator gives entries in no set order, while the callers compare the
// result with literal lists. It does not descend: a subdirectory counts as one name, which is how
// BadInputTest sees "corpus" and "empty".
std::vector<std::string> namesIn(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The runner with these arguments, a shim (when given) preloaded in front of
// the library, and these NAME=VALUE variables set.
run_program::Options runnerOptions(const std::vector<std::string>& args,
                                   const char* shim = nullptr,
                                   const std::vector<std::string>& environment = {}) {
  // The shared base of the plain runs and of the tests that need more than runRunner offers: those
  // take these options, set a time limit or a terminal on them, and start the program themselves.
  // A null shim leaves preload_ as runner_process::options made it.
  run_program::Options options = runner_process::options(args);
  options.set_ = environment;
  if (shim != nullptr) options.preload_ = shim;
  return options;
}

RunnerRun runRunner(const std::vector<std::string>& args, const char* shim = nullptr,
                    const std::vector<std::string>& environment = {}) {
  return run_program::run(runnerOptions(args, shim, environment));
}

// Copies the bytes, since the string_view points into memory owned by the parser and would dangle
// once its JsonResults is gone. An element that is not a string makes the conversion throw
// simdjson_error, which fails the test.
std::string text(simdjson::dom::element element) {
  return std::string(std::string_view(element));
}

// Asks for the error code instead of converting the result, because converting the result of a
// missing key throws. A key that is present with a null value still counts as had.
bool has(simdjson::dom::object object, const char* key) {
  return object.at_key(key).error() == simdjson::SUCCESS;
}

// One document's entry in the --json output, by file name.
class JsonResults {
public:
  // Reads the whole file now, so a later run may overwrite the same path without changing these
  // results. A file that is missing or is not JSON makes the conversion to an element throw.
  explicit JsonResults(const fs::path& path) : root_(parser_.load(path.string())) {}

  simdjson::dom::element root() const { return root_; }

  // Searches the "documents" array from its start for the entry with this name, as the report
  // spells it: a name with unprintable bytes has to be passed in its escaped form. When nothing
  // matches, the failure is recorded without stopping the test, and the root object is returned
  // only to have an object to return.
  simdjson::dom::object document(const std::string& file) const {
    for (simdjson::dom::object entry : root_["documents"].get_array())
      if (text(entry["file"]) == file) return entry;
    ADD_FAILURE() << "no document " << file;
    return root_.get_object();
  }

  // Each [] passes on the error of the one before, so a missing profile or key surfaces only in
  // text(), as an exception rather than as an empty outcome.
  std::string outcome(const std::string& file, const char* profile) const {
    return text(document(file)["outcomes"][profile]["outcome"]);
  }

  std::string detail(const std::string& file, const char* profile) const {
    return text(document(file)["outcomes"][profile]["detail"]);
  }

  // Each entry minified, by file name.
  std::map<std::string, std::string> entries() const {
    // Minified text makes two entries comparable as strings, with every field included. Keying
    // them by file lets a caller erase one document and compare all the rest at once.
    std::map<std::string, std::string> entries;
    for (simdjson::dom::object entry : root_["documents"].get_array())
      entries[text(entry["file"])] = simdjson::minify(entry);
    return entries;
  }

private:
  // Must stay declared before root_: members are initialised in this order, and root_ is filled by
  // calling load on the parser. The parser also owns the memory that root_ and each element taken
  // from it refer to, so they are valid only while this object lives.
  simdjson::dom::parser parser_;
  simdjson::dom::element root_;
};

// nested(3) is "[[[]]]". The tests mostly use 1100, which is past the reader's default stackLimit
// of 1000, so the document is valid JSON that the library throws on unless the setting is raised.
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Gives each test a directory of its own, so tests can run side by side. Documents go into the
// "corpus" subdirectory and results.json beside it, which keeps the runner's output from being
// picked up as a document and lets a test list root_ to see what a run left behind.
class RunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An empty TMPDIR counts as unset; used as it is, it would put the directory directly under
    // "/".
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") +
                          "/conformance_test.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern has to be a writable string and holds the real
    // name only after this call. The fatal assertion keeps the test body from running without a
    // directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    corpus_ = root_ / "corpus";
    fs::create_directory(corpus_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void add(const std::string& name, const std::string& bytes) {
    test_files::write(corpus_ / name, bytes);
  }
  // One fixed path per test: a second run with --json json() replaces the first run's results, so
  // whatever is to be compared has to be read before that run.
  std::string json() const { return (root_ / "results.json").string(); }

  fs::path root_;
  fs::path corpus_;
};

// ---------------------------------------------------------------------------
// Outcomes and exit statuses

struct OutcomeCase {
  const char* name;
  // The prefix of the name sets the expectation: y_ must be accepted, n_ must be rejected, i_ may
  // go either way, and a name without a prefix takes the reference parser's verdict.
  const char* file;
  std::string bytes;
  std::vector<std::string> options;
  const char* rfc8259;     // expected outcome under rfc8259
  // Whether the entry has a "roundtrip" member. In the table this goes with "accepted", since a
  // rejected or throwing read leaves no value to write.
  bool roundTripRun;
  // Decides three checks at once: the exit status (1 or 0), the "DEVIATES" or "OK" on the
  // document's line, and the "deviates" member in the JSON.
  bool deviates;
};

class OutcomeTest : public RunnerTest,
                    public ::testing::WithParamInterface<OutcomeCase> {};

// The corpus holds this one document, so the exit status of the whole run is the verdict on it.
// The same verdict is then looked for in the printed line and in the JSON output.
TEST_P(OutcomeTest, RecordsOutcomeVerdictAndStatus) {
  const OutcomeCase& c = GetParam();
  add(c.file, c.bytes);
  std::vector<std::string> args = c.options;
  args.insert(args.end(), {"--json", json(), corpus_.string()});
  const RunnerRun run = runRunner(args);
  EXPECT_EQ(run.status_, c.deviates ? 1 : 0) << run.out_ << run.err_;
  // Standard error must be empty even when the document deviates. A case whose prefix contradicts
  // the reference parser would fail here, because the runner writes a line about such a name.
  EXPECT_EQ(run.err_, "");
  EXPECT_NE(run.out_.find(std::string("Checking ") + c.file +
                         (c.deviates ? ": DEVIATES\n" : ": OK\n")),
            std::string::npos)
      << run.out_;

  const JsonResults results(json());
  const simdjson::dom::object document = results.document(c.file);
  EXPECT_EQ(results.outcome(c.file, "rfc8259"), c.rfc8259);
  EXPECT_EQ(has(document, "roundtrip"), c.roundTripRun);
  EXPECT_EQ(bool(document["deviates"]), c.deviates);
}

// Some rows need their numbers: 1e308 fits in a double, while 1e400 is valid JSON but beyond a
// double's range of about 1.8e308, so the library rejects it. nested(1100) throws at the default
// stackLimit of 1000 and is accepted at 5000. The byte 0xFF is not UTF-8: the library accepts it,
// but what it writes reads back as another value, which deviates even under the i_ prefix.
const OutcomeCase kOutcomeCases[] = {
    {"AcceptedAsRequired", "y_array.json", "[1, \"a\"]", {}, "accepted", true, false},
    {"RejectedAsRequired", "n_array_trailing_comma.json", "[1,]", {}, "rejected", false, false},
    {"AcceptedAgainstRfc", "n_number_leading_zero.json", "[012]", {}, "accepted", true, true},
    {"RejectedAgainstRfc", "y_number_huge_exponent.json", "[1e400]", {}, "rejected", false, true},
    {"EitherWayAccepted", "i_number_big.json", "[1e308]", {}, "accepted", true, false},
    {"EitherWayRejected", "i_string_bad_escape.json", "[\"\\x\"]", {}, "rejected", false, false},
    {"UnprefixedTakesTheReferenceVerdict", "fixture.json", "{", {}, "rejected", false, false},
    {"ThrowingDeviatesWhateverThePrefix", "i_deep.json", nested(1100), {}, "threw", false, true},
    {"WriterChangedTheValue", "i_string_invalid_utf8.json", "[\"\xFF\"]", {}, "accepted", true, true},
    {"SettingAppliesToJudgedProfile", "n_array_trailing_comma.json", "[1,]",
     {"--setting", "allowTrailingCommas=true"}, "accepted", true, true},
    {"SettingMakesDeepNestingAllowed", "y_deep.json", nested(1100),
     {"--setting=stackLimit=5000"}, "accepted", true, false},
};

// The name field becomes part of the test's name, so it has to be unique within its table and made
// of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, OutcomeTest, ::testing::ValuesIn(kOutcomeCases),
                         [](const auto& info) { return info.param.name; });

// A lenient profile may accept what RFC 8259 forbids; its value is the one
// the round trip writes.
TEST_F(RunnerTest, JudgedUnderDefaultAnInvalidDocumentMayBeAccepted) {
  // The rfc8259 profile takes no part in this run. With "default" as the judge, reading 012 is
  // within its contract, so an n_ document is accepted and the exit status is still 0.
  add("n_number_leading_zero.json", "[012]");
  const RunnerRun run = runRunner({"--profile", "default", "--judge", "default",
                                   "--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 0) << run.out_;
  EXPECT_NE(run.out_.find("All 1 documents conform (judged under default)\n"),
            std::string::npos) << run.out_;
  const JsonResults results(json());
  EXPECT_EQ(results.outcome("n_number_leading_zero.json", "default"), "accepted");
  EXPECT_TRUE(has(results.document("n_number_leading_zero.json"), "roundtrip"));
  EXPECT_EQ(text(results.root()["judged"]), "default");
}

// Each document alone under one judged profile and its contract; settings
// make strict accept what strictMode refuses.
struct JudgeCase {
  const char* name;
  std::vector<std::string> args;
  const char* file;
  std::string bytes;
  // 0 when the one document conforms, 1 when it deviates. The expected summary line is chosen by
  // it: "All 1 documents conform" or "0/1 documents conform".
  int status;
  const char* kind;  // "" when it conforms
};

class JudgeTest : public RunnerTest, public ::testing::WithParamInterface<JudgeCase> {};

// Works out the judge from the arguments alone, then expects the same name in the summary line and
// in the "judged" member, so that a runner falling back to another profile would be noticed.
TEST_P(JudgeTest, JudgesAgainstTheProfilesContract) {
  const JudgeCase& c = GetParam();
  add(c.file, c.bytes);
  std::vector<std::string> args = c.args;
  args.insert(args.end(), {"--json", json(), corpus_.string()});
  const RunnerRun run = runRunner(args);
  EXPECT_EQ(run.status_, c.status) << run.out_ << run.err_;
  // Without --judge, a run without rfc8259 is judged under its first profile.
  const auto valueOf = [&args](const char* option) {
    // Finds the first occurrence and takes the argument after it, so the table has to write
    // "--judge", "strict" as two arguments, not as "--judge=strict". Each row needs at least one
    // of --judge and --profile, or the expected judge would be an empty name.
    const auto at = std::find(args.begin(), args.end(), option);
    return at == args.end() ? std::string() : *(at + 1);
  };
  const std::string judge =
      valueOf("--judge").empty() ? valueOf("--profile") : valueOf("--judge");
  const std::string summary = c.status == 0
      ? "All 1 documents conform (judged under " + judge + ")\n"
      : "0/1 documents conform (1 deviation(s), judged under " + judge + ")\n";
  EXPECT_NE(run.out_.find(summary), std::string::npos) << run.out_;
  const JsonResults results(json());
  EXPECT_EQ(text(results.root()["judged"]), judge);
  const simdjson::dom::object document = results.document(c.file);
  // "kind" is absent for a document that conforms. The check with has() turns that into "", where
  // reading the member directly would throw.
  EXPECT_EQ(has(document, "kind") ? text(document["kind"]) : "", c.kind);
}

// 1010 levels are just past the default stackLimit of 1000. Defined ahead of kJudgeCases because
// that table copies it: objects in one source file are initialised in the order they are written,
// so the other way round it would be copied before it existed.
const std::string kDeep = std::string(1010, '[') + std::string(1010, ']');

// The prefix alone does not decide here, the judged profile does. "[01]" deviates under strict and
// conforms under default, and the y_ scalar refused by strict or legacy conforms with status 0.
// The rows with --setting switch one strict rule off, so the reader accepts what the strict
// contract still forbids.
const JudgeCase kJudgeCases[] = {
    {"StrictAcceptsALeadingZero", {"--profile", "strict", "--judge", "strict"},
     "n_leading_zero.json", "[01]", 1, "accepted: number: leading zero"},
    {"StrictAloneIsJudgedUnderStrict", {"--profile", "strict"},
     "n_leading_zero.json", "[01]", 1, "accepted: number: leading zero"},
    {"StrictRefusesAScalarAtTheTop", {"--profile", "strict", "--judge", "strict"},
     "y_scalar.json", "1", 0, ""},
    {"StrictRefusesADuplicateName", {"--profile", "strict", "--judge", "strict"},
     "y_duplicate.json", "{\"a\":1,\"a\":2}", 0, ""},
    {"StrictMustRefuseAScalarAtTheTop",
     {"--profile", "strict", "--judge", "strict", "--setting", "strictRoot=false"},
     "y_scalar.json", "1", 1, "accepted: scalar at the top"},
    {"StrictMustRefuseADuplicateName",
     {"--profile", "strict", "--judge", "strict", "--setting", "rejectDupKeys=false"},
     "y_duplicate.json", "{\"a\":1,\"a\":2}", 1, "accepted: duplicate name"},
    {"StrictMayNotThrowOnAValidArray", {"--profile", "strict", "--judge", "strict"},
     "y_deep.json", kDeep, 1, "threw: Exceeded stackLimit in readValue()."},
    {"DefaultMayAcceptALeadingZero", {"--judge", "default"},
     "n_leading_zero.json", "[01]", 0, ""},
    {"DefaultMayNotThrowOnAValidArray", {"--judge", "default"},
     "y_deep.json", kDeep, 1, "threw: Exceeded stackLimit in readValue()."},
    {"LegacyRefusesAScalarAtTheTop", {"--profile", "legacy", "--judge", "legacy"},
     "y_scalar.json", "1", 0, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, JudgeTest, ::testing::ValuesIn(kJudgeCases),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Bad input: status 2, a message on standard error, nothing written.

struct BadInputCase {
  const char* name;
  // EMPTY may carry a suffix: "EMPTY/notes.txt" becomes the path of that file in the "empty"
  // directory. CORPUS and JSON are replaced only when they are the whole argument.
  std::vector<std::string> args;  // CORPUS, EMPTY and JSON stand for paths
  // Only a part of the expected message, looked for anywhere in standard error, so a row can leave
  // out wording that depends on the system or on the test's directory.
  const char* message;
};

class BadInputTest : public RunnerTest,
                     public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, ExitsWithTwoAndWritesNothing) {
  add("y_array.json", "[1]");
  fs::create_directory(root_ / "empty");
  // The directory is not really empty: it holds a file without the .json extension. That covers a
  // directory with no document in it, and the same file stands in the way where a findings
  // directory is wanted.
  test_files::write(root_ / "empty" / "notes.txt", "[1]");
  std::vector<std::string> args;
  bool jsonGiven = false;
  for (const std::string& arg : GetParam().args) {
    // Recorded so that no second --json is added below, which is an error of its own and would
    // hide the one under test.
    if (arg == "--json") jsonGiven = true;
    if (arg == "CORPUS") args.push_back(corpus_.string());
    else if (arg.compare(0, 5, "EMPTY") == 0)
      args.push_back((root_ / "empty").string() + arg.substr(5));
    else if (arg == "JSON") args.push_back(json()), jsonGiven = true;
    else args.push_back(arg);
  }
  // A target is named so that "writes nothing" has something to check. It goes in front because an
  // argument list may end in an option that lacks its value: appended to {"CORPUS", "--timeout"},
  // the "--json" would be next to --timeout and no longer leave it without one.
  if (!jsonGiven) args.insert(args.begin(), {"--json", json()});
  const RunnerRun run = runRunner(args);
  EXPECT_EQ(run.status_, 2);
  EXPECT_EQ(run.out_, "");
  EXPECT_NE(run.err_.find(GetParam().message), std::string::npos) << run.err_;
  // Exactly the two directories made above. A results.json, a temporary file beside it or a newly
  // made findings directory would show up as a further name.
  EXPECT_EQ(namesIn(root_), (std::vector<std::string>{"corpus", "empty"}));
}

// Each row has one fault, so the message can only come from that. 1e-320 is a positive number that
// a double can still hold, so it tests the lower bound and not the sign. 4294967296 is 2^32, one
// more than 32 unsigned bits hold. The run given legacy before default is expected to list
// "default, legacy": the runner's own order, not that of the command line.
const BadInputCase kBadInputCases[] = {
    {"UnknownOption", {"--bogus", "CORPUS"}, "unknown option --bogus"},
    {"MissingValue", {"CORPUS", "--timeout"}, "--timeout needs a value"},
    {"BadTimeout", {"--timeout", "0", "CORPUS"}, "--timeout takes"},
    {"TimeoutBelowAMillisecond", {"--timeout", "1e-320", "CORPUS"},
     "--timeout takes a number of seconds from 0.001 to 1000000, not 1e-320"},
    {"JsonGivenTwice", {"--json", "JSON", "--json", "JSON", "CORPUS"},
     "--json is given more than once"},
    {"JobsGivenTwice", {"--jobs", "1", "--jobs", "2", "CORPUS"},
     "--jobs is given more than once"},
    {"SettingForLegacyOnly",
     {"--profile", "legacy", "--setting", "stackLimit=10", "CORPUS"},
     "--setting changes builder-based profiles only, and none runs"},
    {"BadJobs", {"--jobs", "x", "CORPUS"}, "--jobs takes"},
    {"JudgedProfileNotRun", {"--profile", "legacy", "--judge", "rfc8259", "CORPUS"},
     "--judge rfc8259: that profile does not run (the run has legacy); choose "
     "one of them with --judge, or add --profile rfc8259"},
    {"JudgedProfileNotAmongSeveral",
     {"--profile", "legacy", "--profile", "default", "--judge", "strict", "CORPUS"},
     "--judge strict: that profile does not run (the run has default, legacy)"},
    {"UnknownJudge", {"--judge", "lenient", "CORPUS"},
     "--judge: unknown profile lenient (known: rfc8259, strict, default, legacy)"},
    {"BadMemoryLimit", {"--memory-limit=-5", "CORPUS"}, "--memory-limit takes"},
    {"UnknownProfile", {"--profile", "lenient", "CORPUS"}, "unknown profile lenient"},
    {"UnknownSetting", {"--setting", "allowHexNumbers=true", "CORPUS"},
     "unknown setting allowHexNumbers"},
    {"SettingWithoutValue", {"--setting", "strictRoot", "CORPUS"}, "KEY=VALUE"},
    {"SettingValueNotJson", {"--setting", "stackLimit=lots", "CORPUS"},
     "is not a JSON value"},
    {"SettingValueOfWrongKind", {"--setting", "strictRoot=1", "CORPUS"},
     "takes true or false"},
    {"NegativeStackLimit", {"--setting", "stackLimit=-1", "CORPUS"},
     "takes an integer"},
    {"MissingPath", {"CORPUS", "no-such-dir"}, "cannot read no-such-dir"},
    {"MissingPathNamedEscaped", {"no-such-\x1B[2J\n"}, "cannot read no-such-\\x1B[2J\\n: "},
    {"NotAFileOrDirectory", {"/dev/null"}, "neither a file nor a directory"},
    {"DirectoryWithoutDocuments", {"EMPTY"}, "holds no .json file"},
    {"JsonTargetInMissingDirectory", {"--json", "/nonexistent-dir/out.json", "CORPUS"},
     "cannot write /nonexistent-dir/out.json"},
    {"JsonTargetIsADirectory", {"--json", "EMPTY", "CORPUS"}, "it is a directory"},
    {"UnknownLocale", {"--locale", "xx_NOWHERE.UTF-8", "CORPUS"},
     "unknown locale xx_NOWHERE.UTF-8"},
    {"GenerateWithPath", {"--generate", "10", "CORPUS"}, "no PATH with it"},
    {"GenerateNothing", {"--generate", "0"}, "--generate takes"},
    {"GenerateTooMany", {"--generate", "4294967296"}, "--generate takes"},
    {"SeedWithoutGenerate", {"--seed", "5", "CORPUS"}, "--seed is for --generate"},
    {"FindingsDirectoryIsAFile", {"--save-findings", "EMPTY/notes.txt", "CORPUS"},
     "is not a directory"},
    {"FindingsDirectoryUnderAFile", {"--save-findings", "EMPTY/notes.txt/sub", "CORPUS"},
     "cannot create"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kBadInputCases),
                         [](const auto& info) { return info.param.name; });

// Every option's entry is checked against the table of options in
// cli/options_test.cpp; here, what the program prints around them.
TEST(RunnerHelpTest, DocumentsProfilesAndExitStatus) {
  for (const char* help : {"--help", "-h"}) {
    const RunnerRun run = runRunner({help});
    EXPECT_EQ(run.status_, 0);
    // rfind with position 0 can match only at the start of the text, so this asks whether the
    // output begins with the usage line. The headings below start with a newline in the search
    // text, which ties them to the start of a line.
    EXPECT_EQ(run.out_.rfind("Usage: conformance_runner [OPTION...] [PATH...]\n", 0), 0u);
    for (const char* text : {"rfc8259", "strict", "default", "legacy", "r_",
                             "\nOptions:\n", "\nComparing, reporting and splitting:\n",
                             "\nExit status"})
      EXPECT_NE(run.out_.find(text), std::string::npos) << text;
  }
}

// Three lines in a format scripts read; the library named is the one this
// test, linked like the runner, loaded too.
TEST(RunnerVersionTest, NamesTheRunnerAndTheBuiltAndLoadedLibrary) {
  const RunnerRun run = runRunner({"--version"});
  EXPECT_EQ(run.status_, 0);
  EXPECT_EQ(run.err_, "");
  std::istringstream lines(run.out_);
  std::string runner, built, loaded, more;
  std::getline(lines, runner);
  std::getline(lines, built);
  std::getline(lines, loaded);
  // Then a line per peer this source knows, built or not.
  std::size_t peers = 0;
  while (std::getline(lines, more)) {
    ++peers;
    EXPECT_TRUE(std::regex_match(more, std::regex("peer \\S+ (\\S+|not built \\(\\S+\\))")))
        << more;
  }
  EXPECT_EQ(peers, conformance::knownPeers().size());
  EXPECT_TRUE(std::regex_match(runner, std::regex("conformance_runner [0-9]+\\.[0-9]+\\.[0-9]+")))
      << runner;
  EXPECT_EQ(built, std::string("built against jsoncpp ") + JSONCPP_VERSION_STRING);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(loaded, match, std::regex("loaded jsoncpp (\\S+) from (/.+)")))
      << loaded;
  const std::string file = match[2];
  EXPECT_EQ(fs::canonical(file).string(), file);
  const std::string version = match[1];
  if (version != "unknown") {
    EXPECT_EQ(version, JSONCPP_VERSION_STRING);
    EXPECT_EQ(file.substr(file.size() - version.size() - 1), "." + version);
  }
}

// ---------------------------------------------------------------------------
// Isolation: a crash, a hang and a document over the memory cap each become
// the outcome of the step that was running, and the run goes on.

// Deep enough to overflow the reader's stack once "stackLimit" allows it.
const std::string kStackOverflow = std::string(300000, '[');
// Far above the 300000 levels of kStackOverflow, so the depth check does not fire before the real
// stack runs out. It reaches the three builder-based profiles; legacy takes no settings, which is
// why it still reports "threw" for that document.
const std::vector<std::string> kUnlimitedStack = {"--setting", "stackLimit=100000000"};

// The names sort with the crashing document in the middle, so a.json is read before the crash and
// c.json shows that the run carried on afterwards.
TEST_F(RunnerTest, CrashIsRecordedAndTheRunGoesOn) {
  add("a.json", "[1]");
  add("b_deep.json", kStackOverflow);
  add("c.json", "{\"k\":2}");
  std::vector<std::string> args = kUnlimitedStack;
  args.insert(args.end(), {"--json", json(), corpus_.string()});
  const RunnerRun run = runRunner(args);
  EXPECT_EQ(run.status_, 1);
  EXPECT_EQ(run.err_, "");
  const JsonResults results(json());
  for (const char* profile : {"rfc8259", "strict", "default"})
    EXPECT_EQ(results.outcome("b_deep.json", profile), "crashed") << profile;
  // The classic reader keeps its own depth limit.
  EXPECT_EQ(results.outcome("b_deep.json", "legacy"), "threw");
  // The size is reported although no profile finished reading the document, so it cannot depend on
  // a successful read.
  EXPECT_EQ(results.document("b_deep.json")["size"].get_uint64().value(),
            kStackOverflow.size());
  EXPECT_EQ(results.outcome("c.json", "rfc8259"), "accepted");
  EXPECT_EQ(text(results.document("c.json")["roundtrip"]["outcome"]), "same");
  EXPECT_NE(run.out_.find("Checking c.json: OK\n"), std::string::npos);
  EXPECT_NE(run.out_.find("  Reason    : crashed under rfc8259\n"), std::string::npos)
      << run.out_;
}

// Runs the same documents twice, the second time with one that kills its worker in between, and
// requires the other entries to be identical. State left over in a worker, or lost with it, would
// show as a difference. y_utf8.json deviates by itself, so both runs end with status 1.
TEST_F(RunnerTest, SameOutcomesWhetherOrNotAWorkerWasReplaced) {
  const std::map<std::string, std::string> documents = {
      {"a_array.json", "[1,2]"},       {"b_object.json", "{\"a\":[]}"},
      {"n_trailing.json", "[1,]"},     {"y_deep.json", nested(1100)},
      {"y_utf8.json", "[\"\xFF\"]"},   {"z_last.json", "true"}};
  for (const auto& document : documents) add(document.first, document.second);
  std::vector<std::string> args = kUnlimitedStack;
  args.insert(args.end(), {"--json", json(), corpus_.string()});
  ASSERT_EQ(runRunner(args).status_, 1);
  // entries() returns copies, which is needed here: the next run writes to the same results path.
  const auto without = JsonResults(json()).entries();

  add("m_crash.json", kStackOverflow);  // in the middle of the run
  ASSERT_EQ(runRunner(args).status_, 1);
  auto with = JsonResults(json()).entries();
  EXPECT_NE(with["m_crash.json"].find("\"crashed\""), std::string::npos);
  // Takes out the one document that the first run did not have; what is left has to match it entry
  // by entry.
  with.erase("m_crash.json");
  EXPECT_EQ(with, without);
}

TEST_F(RunnerTest, SameReportForEveryJobCount) {
  // Three kinds take turns: i = 0 gives "[0]", i = 1 gives "[1,]" and i = 2 gives a string with an
  // invalid UTF-8 byte. Starting at 100 keeps the numbers at three digits, so the order of the
  // names is the order of the numbers.
  for (int i = 0; i < 40; ++i) {
    add("doc" + std::to_string(100 + i) + ".json",
        i % 3 == 0 ? "[" + std::to_string(i) + "]" : i % 3 == 1 ? "[1,]" : "[\"\xFE\"]");
  }
  // Sorts straight after doc120.json, since '.' comes before '_' in ASCII, so with several jobs
  // the crash happens while other documents are being read.
  add("doc120_crash.json", kStackOverflow);
  add("y_doc130_deep.json", nested(1100));
  std::vector<std::string> args = kUnlimitedStack;
  args.insert(args.end(), {"--json", json(), corpus_.string()});
  const RunnerRun one = runRunner(args);
  // Read before the loop, whose runs replace the file.
  const std::string oneJson = test_files::read(json());
  for (const char* jobs : {"3", "16"}) {
    std::vector<std::string> parallel = args;
    parallel.insert(parallel.begin(), {"--jobs", jobs});
    const RunnerRun many = runRunner(parallel);
    EXPECT_EQ(many.status_, one.status_) << jobs;
    EXPECT_EQ(many.out_, one.out_) << jobs;
    // Compared as bytes, so the order of the entries counts too: documents that finish out of
    // order must still be reported in the order of the run with one job.
    EXPECT_EQ(test_files::read(json()), oneJson) << jobs;
  }
  EXPECT_EQ(one.status_, 1);
}

TEST_F(RunnerTest, HangIsTimedOutAndTheRunGoesOn) {
  // The text is made a std::string because comparing two literals would compare their addresses.
  // GTEST_SKIP leaves the test here, and the #ifdef keeps the body from being compiled where
  // HANG_SHIM is not defined.
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef HANG_SHIM
  add("a.json", "[1]");
  add("b.json", "[\"HANG\"]");
  add("c.json", "[3]");
  run_program::Options options = runnerOptions({"--timeout", "0.3", "--profile", "rfc8259",
                                                "--profile", "legacy", "--json", json(),
                                                corpus_.string()},
                                               HANG_SHIM);
  // Two time-outs of 0.3 s: ended long before this bound unless the hung
  // worker is never stopped.
  options.timeLimitSeconds_ = 30;
  const RunnerRun run = run_program::run(options);
  // Fatal, because a runner stopped by the test's own limit has not finished its JSON file, and
  // reading that would only hide the real cause.
  ASSERT_FALSE(run.killedAtTimeLimit_) << "the hang was not timed out";
  EXPECT_EQ(run.status_, 1) << run.err_;
  const JsonResults results(json());
  EXPECT_EQ(results.outcome("a.json", "rfc8259"), "accepted");
  EXPECT_EQ(results.outcome("b.json", "rfc8259"), "timed_out");
  EXPECT_EQ(results.detail("b.json", "rfc8259"), "still running after 0.3 s");
  EXPECT_EQ(results.outcome("b.json", "legacy"), "timed_out");
  // Neither profile got a value out of b.json, so there is nothing to write and read back.
  EXPECT_FALSE(has(results.document("b.json"), "roundtrip"));
  EXPECT_EQ(results.outcome("c.json", "legacy"), "accepted");
  EXPECT_NE(run.out_.find("  Reason    : ran past the time limit under legacy\n"),
            std::string::npos)
      << run.out_;
#endif
}

TEST_F(RunnerTest, DocumentOverTheMemoryCapIsRecordedAndTheRunGoesOn) {
#ifdef UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a cap allows";
#endif
  // The text has 1000001 zeros and is only 2000003 bytes long, well under the cap. It is the
  // parsed value that goes over it: 64 MiB is about 67 bytes for each element, less than one
  // Json::Value with its index and map node takes on a 64-bit platform.
  std::string big = "[";
  for (int i = 0; i < 1000000; ++i) big += "0,";
  big += "0]";
  add("a_big.json", big);
  add("b.json", "[2]");
  const RunnerRun run = runRunner({"--memory-limit", "64", "--profile", "rfc8259",
                             "--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  const JsonResults results(json());
  EXPECT_EQ(results.outcome("a_big.json", "rfc8259"), "crashed");
  // The detail tells this apart from other crashes: the outcome is "crashed" in both cases, and
  // only the text names the cap.
  EXPECT_EQ(results.detail("a_big.json", "rfc8259"),
            "exceeded the memory limit of 64 MiB");
  EXPECT_EQ(results.outcome("b.json", "rfc8259"), "accepted");
}

// ---------------------------------------------------------------------------
// Reports

TEST_F(RunnerTest, JsonOutputHoldsEveryOutcome) {
  const std::string zeroes("[\"a\\u0000\"]\0 ", 13);
  add("n_zero_after_value.json", zeroes);
  add("n_number_leading_zero.json", "[012]");
  add("y_object.json", "{\"a\":[1.5,true,null]}");
  // Version 2, as before peers: a run with them is peer_runs_test's.
  const RunnerRun run = runRunner({"--profile", "legacy", "--profile", "rfc8259", "--setting",
                             "stackLimit=2000", "--peers", "none", "--json", json(),
                             corpus_.string()});
  ASSERT_EQ(run.status_, 1);

  const JsonResults results(json());
  const simdjson::dom::element root = results.root();
  EXPECT_EQ(text(root["format"]), "jsoncpp-conformance-results");
  EXPECT_EQ(root["version"].get_uint64().value(), 2u);
  EXPECT_EQ(text(root["library"]), JSONCPP_VERSION_STRING);
  EXPECT_EQ(simdjson::minify(root["profiles"]), "[\"rfc8259\",\"legacy\"]");
  EXPECT_EQ(simdjson::minify(root["settings"]), "{\"stackLimit\":\"2000\"}");
  EXPECT_EQ(simdjson::minify(root["summary"]),
            "{\"documents\":3,\"deviations\":2,\"text_changed\":0}");

  std::vector<std::string> files;
  for (simdjson::dom::object entry : root["documents"].get_array())
    files.push_back(text(entry["file"]));
  EXPECT_EQ(files, (std::vector<std::string>{"n_number_leading_zero.json",
                                             "n_zero_after_value.json", "y_object.json"}));

  const simdjson::dom::object leadingZero = results.document("n_number_leading_zero.json");
  EXPECT_EQ(text(leadingZero["expected"]), "reject");
  EXPECT_EQ(text(leadingZero["head"]), "[012]");
  EXPECT_EQ(text(leadingZero["roundtrip"]["outcome"]), "same");
  EXPECT_EQ(text(leadingZero["roundtrip"]["compact"]), "[12]");
  EXPECT_EQ(simdjson::minify(leadingZero["reasons"]),
            "[\"accepted a document RFC 8259 forbids\"]");

  const simdjson::dom::object object = results.document("y_object.json");
  EXPECT_EQ(text(object["roundtrip"]["styled"]),
            "{\\n\\t\"a\" : \\n\\t[\\n\\t\\t1.5,\\n\\t\\ttrue,\\n\\t\\tnull\\n\\t]\\n}");
  EXPECT_EQ(object["roundtrip"]["styled_size"].get_uint64().value(), 39u);
  EXPECT_FALSE(bool(object["deviates"]));

  // A zero byte after the value goes unnoticed.
  const simdjson::dom::object zero = results.document("n_zero_after_value.json");
  EXPECT_EQ(text(zero["head"]), "[\"a\\\\u0000\"]\\x00 ");
  EXPECT_EQ(zero["size"].get_uint64().value(), 13u);
  EXPECT_EQ(text(zero["outcomes"]["rfc8259"]["outcome"]), "accepted");
  EXPECT_EQ(text(zero["outcomes"]["legacy"]["outcome"]), "accepted");
  EXPECT_EQ(text(zero["roundtrip"]["compact"]), "[\"a\\\\u0000\"]");
  EXPECT_TRUE(bool(zero["deviates"]));
}

TEST_F(RunnerTest, HostileBytesReachTheReportEscaped) {
  // The name holds an escape sequence, a newline, a byte that is not UTF-8 and a quote, so the
  // file system has to allow such bytes. Printed raw, they could recolour the terminal or split a
  // report line in two.
  const std::string name = "y_\x1B[31m\nred\xFF\".json";
  // 13 bytes with the zero at the end, hence the explicit length. 0xC0 0xAF is an overlong form of
  // '/', which UTF-8 does not allow.
  const std::string bytes = std::string("[\"\x1B[2J\r\n\xC0\xAF\"]\0", 13);
  add(name, bytes);
  const RunnerRun run = runRunner({"--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  for (char byte : run.out_) {
    // char may be signed, and 0xFF would then be -1 and slip under the comparison with 0x7F as a
    // negative number. As unsigned char it is 255 and fails the test as it should.
    const unsigned char code = static_cast<unsigned char>(byte);
    ASSERT_TRUE(byte == '\n' || (code >= 0x20 && code < 0x7F)) << int(code);
  }
  EXPECT_NE(run.out_.find("Checking y_\\x1B[31m\\nred\\xFF\".json: DEVIATES\n"),
            std::string::npos)
      << run.out_;
  EXPECT_NE(run.out_.find("  Document  : [\"\\x1B[2J\\r\\n\\xC0\\xAF\"]\\x00\n"),
            std::string::npos)
      << run.out_;
  const JsonResults results(json());
  for (simdjson::dom::object entry : results.root()["documents"].get_array()) {
    EXPECT_EQ(text(entry["file"]), "y_\\x1B[31m\\nred\\xFF\".json");
    EXPECT_EQ(text(entry["head"]), "[\"\\x1B[2J\\r\\n\\xC0\\xAF\"]\\x00");
  }
}

// "Read as" is the value the library holds, made from it in the worker:
// the bytes of é, where the writer prints \u00e9; cut as the other texts.
TEST_F(RunnerTest, ReadAsShowsTheHeldValueCut) {
  // The n_ prefix makes the accepted document deviate, so its record is printed.
  add("n_held.json", "[01, \"\\u00e9" + std::string(300, 'a') + "\"]");
  const RunnerRun run = runRunner({"--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  // The held text is [1," (4 bytes), é (2), 300 times 'a' and "] (2), together 308 bytes. The cut
  // at 200 leaves 200 - 4 - 2 = 194 of the 'a's. It counts bytes before escaping: \xC3 takes four
  // characters here but counts as one.
  const std::string held = "[1,\"\\xC3\\xA9" + std::string(194, 'a');
  EXPECT_NE(run.out_.find("  Read as   : " + held + "\n" +
                          "              (the first 200 of 308 bytes)\n"),
            std::string::npos)
      << run.out_;
  const JsonResults results(json());
  for (simdjson::dom::object entry : results.root()["documents"].get_array()) {
    EXPECT_EQ(text(entry["read_as"]), held);
    EXPECT_EQ(std::uint64_t(entry["read_as_size"]), 308u);
  }
}

// The JSON file appears only when the run has ended: a run killed before
// leaves an existing file as it was, and no temporary file beside it.
TEST_F(RunnerTest, KilledRunLeavesTheJsonTargetUntouched) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef HANG_SHIM
  add("a.json", "[1]");
  add("b.json", "[\"HANG\"]");
  // A directory with nothing but the target in it, so a temporary file written beside the target
  // would show in the listing at the end.
  const fs::path out = root_ / "out";
  fs::create_directory(out);
  test_files::write(out / "results.json", "old results");
  // The time limit of 60 s is far longer than the test needs, so the runner is still waiting for
  // b.json when it is killed and cannot have ended by itself.
  run_program::Program runner(runnerOptions(
      {"--timeout", "60", "--json", (out / "results.json").string(), corpus_.string()},
      HANG_SHIM));
  // Once the first document is reported the run is in progress.
  ASSERT_TRUE(runner.readOutputUntil("Checking a.json: OK\n"));
  runner.kill(SIGKILL);
  // Waits until the process is gone before looking at the directory, and checks that it died of
  // this signal rather than having exited earlier.
  EXPECT_EQ(runner.wait().signal_, SIGKILL);
  EXPECT_EQ(namesIn(out), std::vector<std::string>{"results.json"});
  EXPECT_EQ(test_files::read(out / "results.json"), "old results");
#endif
}

// ---------------------------------------------------------------------------
// The reference parser: values, expectations of names without a prefix, r_
// texts

// A shim of ours makes the library's accessors misread marked values (see
// shims/alter_values.cpp); each difference is found at its place.
TEST_F(RunnerTest, ValueDifferencesAreFoundWithTheirPath) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef ALTER_VALUES_SHIM
  struct ValueCase {
    const char* file;
    const char* bytes;
    const char* path;       // JSON Pointer, as in the JSON output
    const char* library;    // the values' texts, escaped
    const char* reference;
  };
  // The shim changes 1.5 into the next larger double, 1.5000000000000002, turns 77 into 78, cuts a
  // string at its newline and hides a member. In a path, '~' is written ~0 and '/' is written ~1,
  // so the name a~/b becomes a~0~1b, and the whole document is the empty path. The last row has
  // two altered values, of which only the first is reported.
  const ValueCase cases[] = {
      {"a_real.json", "{\"a\":[0,1.5]}", "/a/1", "1.5000000000000002", "1.5"},
      {"b_root.json", "1.5", "", "1.5000000000000002", "1.5"},
      {"c_integer.json", "[[true,77]]", "/0/1", "78", "77"},
      {"d_string.json", "{\"k\":{\"s\":\"cut\\u0000\\n\"}}", "/k/s",
       "\"cut\\x00\"", "\"cut\\x00\\n\""},
      {"e_missing.json", "{\"x\":{\"hidden\":[1]}}", "/x/hidden", "missing", "array of 1"},
      {"f_escaped_name.json", "{\"a~/b\":[1.5]}", "/a~0~1b/0", "1.5000000000000002",
       "1.5"},
      {"g_first_difference.json", "[77,1.5]", "/0", "78", "77"},
  };
  for (const ValueCase& c : cases) add(c.file, c.bytes);
  // Neighbours of the altered values, 1.25 and 76, which have to come through as equal: without
  // this document, a comparison that found a difference everywhere would pass too.
  add("h_same.json", "{\"b\":[1.25,76,\"ok\"]}");
  const RunnerRun run =
      runRunner({"--profile", "rfc8259", "--json", json(), corpus_.string()}, ALTER_VALUES_SHIM);
  EXPECT_EQ(run.status_, 1) << run.err_;
  const JsonResults results(json());
  for (const ValueCase& c : cases) {
    const simdjson::dom::object values = results.document(c.file)["values"];
    EXPECT_EQ(text(values["outcome"]), "differ") << c.file;
    EXPECT_EQ(text(values["path"]), c.path) << c.file;
    EXPECT_EQ(text(values["library"]), c.library) << c.file;
    EXPECT_EQ(text(values["reference"]), c.reference) << c.file;
  }
  EXPECT_EQ(text(results.document("h_same.json")["values"]["outcome"]), "same");
  EXPECT_FALSE(bool(results.document("h_same.json")["deviates"]));
  // The record shows the path ("(root)" for the whole document) and both values.
  EXPECT_NE(run.out_.find("  Reason    : the value at /a/1 differs from the reference's\n"),
            std::string::npos)
      << run.out_;
  EXPECT_NE(run.out_.find("  Values    : differ at (root)\n"
                         "              library  : 1.5000000000000002\n"
                         "              reference: 1.5\n"),
            std::string::npos)
      << run.out_;
#endif
}

TEST_F(RunnerTest, NamesWithoutPrefixTakeTheReferenceVerdict) {
  struct ExpectationCase {
    const char* file;
    std::string bytes;
    const char* expected;  // the reference's verdict as expectation
    const char* reference;
    bool deviates;
  };
  // The library accepts [012] where the reference rejects it, so that row deviates. It rejects
  // 1e400, where the reference meets a limit of its own; the expectation is then "either" and the
  // row conforms. nested(1100) has the same expectation but still deviates, because throwing is
  // never allowed.
  const ExpectationCase cases[] = {
      {"accepted.json", "[1]", "accept", "accepted", false},
      {"rejected.json", "[1,]", "reject", "rejected", false},
      {"accepted_forbidden.json", "[012]", "reject", "rejected", true},
      {"lone_surrogate.json", "[\"\\ud800\"]", "reject", "rejected", false},
      // Valid RFC 8259 past the reference's own limits: either way.
      {"limit_integer.json", "[123456789012345678901234567890]", "either", "limit", false},
      {"limit_range.json", "[1e400]", "either", "limit", false},
      {"limit_depth.json", nested(1100), "either", "limit", true},  // the library throws
  };
  for (const ExpectationCase& c : cases) add(c.file, c.bytes);
  const RunnerRun run = runRunner({"--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  EXPECT_EQ(run.err_, "");
  const JsonResults results(json());
  for (const ExpectationCase& c : cases) {
    const simdjson::dom::object document = results.document(c.file);
    EXPECT_EQ(text(document["expected"]), c.expected) << c.file;
    EXPECT_EQ(text(document["reference"]["outcome"]), c.reference) << c.file;
    EXPECT_EQ(bool(document["deviates"]), c.deviates) << c.file;
  }
  // A limit leaves nothing to compare.
  EXPECT_FALSE(has(results.document("limit_integer.json"), "values"));
  EXPECT_NE(run.out_.find("  Expected  : reject (the reference's verdict)\n"), std::string::npos)
      << run.out_;
}

// A name whose prefix the reference contradicts is a fault of the corpus or
// of the reference: said on standard error, one escaped line each, with the
// verdicts unchanged.
TEST_F(RunnerTest, PrefixTheReferenceDisagreesWithIsReported) {
  // Only the names that the reference contradicts are to be reported. y_agreed.json is there to
  // show that a matching prefix adds no line.
  add("y_trailing_comma.json", "[1,]");
  add("n_valid\x1B[2J.json", "[1]");
  add("n_past_limit.json", "[1e400]");
  add("y_agreed.json", "[1]");
  const RunnerRun run = runRunner({"--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  // Compares all of standard error, so the order by file name counts as well as the wording. The
  // texts in parentheses are simdjson's own error messages: a release of simdjson that rewords
  // them needs a change here.
  EXPECT_EQ(run.err_,
            "conformance_runner: n_past_limit.json: named to be rejected, but it is RFC 8259 "
            "text (the reference parser refused it for a limit of its own (Problem while "
            "parsing a number))\n"
            "conformance_runner: n_valid\\x1B[2J.json: named to be rejected, but the reference "
            "parser accepts it\n"
            "conformance_runner: y_trailing_comma.json: named to be accepted, but the reference "
            "parser rejects it (The JSON document has an improper structure: missing or "
            "superfluous commas, braces, missing keys, etc.)\n");
  const JsonResults results(json());
  EXPECT_EQ(text(results.document("y_trailing_comma.json")["expected"]), "accept");
  EXPECT_TRUE(bool(results.document("y_trailing_comma.json")["deviates"]));
  // The library rejects 1e400 as the name asks, so the document conforms even though the name
  // itself was reported.
  EXPECT_FALSE(bool(results.document("n_past_limit.json")["deviates"]));
}

TEST_F(RunnerTest, RTextsMustComeBackByteForByte) {
  add("r_same.json", "{\"a\":[1,-2,\"\\u0001\"],\"b\":null}");
  add("r_changed.json", "[0.1]");
  add("r_newline.json", "[1]\n");
  add("r_rejected.json", "[1,]");
  add("y_other.json", "[0.1]");
  const RunnerRun run = runRunner({"--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  const JsonResults results(json());
  EXPECT_EQ(text(results.document("r_same.json")["text"]["outcome"]), "same");
  EXPECT_FALSE(bool(results.document("r_same.json")["deviates"]));
  EXPECT_EQ(text(results.document("r_newline.json")["text"]["outcome"]), "changed");
  // Whatever the writer prints, escaped: the library's own text is the finding.
  const simdjson::dom::object changed = results.document("r_changed.json");
  // The value is the same and only its text differs. That makes the text the one reason for the
  // deviation, with nothing from the value comparison beside it.
  EXPECT_EQ(text(changed["text"]["outcome"]), "changed");
  EXPECT_EQ(text(changed["expected"]), "accept");
  EXPECT_EQ(text(changed["values"]["outcome"]), "same");
  EXPECT_EQ(simdjson::minify(changed["reasons"]),
            "[\"the compact writer did not print the r_ text back\"]");
  // Rejected: a deviation, with no text to compare.
  EXPECT_FALSE(has(results.document("r_rejected.json"), "text"));
  EXPECT_FALSE(has(results.document("y_other.json"), "text"));
  // Text changes are counted apart from the other deviations.
  const std::string written = text(changed["text"]["written"]);
  EXPECT_NE(run.out_.find("  Text      : changed\n  Written   : " + written + "\n"),
            std::string::npos)
      << run.out_;
  // r_newline.json counts in any case, since the compact text has no newline at its end.
  // r_changed.json is the second when the writer printed something other than [0.1].
  // r_rejected.json is not among them: it is the one under "deviations".
  const std::size_t textChanges = written == "[0.1]" ? 1 : 2;
  EXPECT_EQ(simdjson::minify(results.root()["summary"]),
            "{\"documents\":5,\"deviations\":1,\"text_changed\":" +
                std::to_string(textChanges) + "}");
  EXPECT_NE(run.out_.find("documents conform (1 deviation(s), " + std::to_string(textChanges) +
                         " text change(s))\n"),
            std::string::npos)
      << run.out_;
}

// ---------------------------------------------------------------------------
// --locale

// Makes a locale with localedef into a directory of the test's, for LOCPATH.
// Empty when localedef is missing or fails.
std::string makeLocale(const fs::path& directory, const char* source, const char* name) {
  run_program::Options options;
  // The output name contains a slash, which makes localedef write a directory there instead of
  // adding to the system's locale archive, so no special rights are needed.
  options.argv_ = {"localedef", "-i", source, "-f", "UTF-8", (directory / name).string()};
  // localedef exits with 1 for warnings, having written the locale.
  if (run_program::run(options).status_ < 0 || !fs::is_directory(directory / name))
    return std::string();
  return name;
}

// What the library does with the bytes under the locale, in this process.
struct LibraryReading {
  // The struct is sent through a pipe as raw bytes, so its members have to stay plain values; a
  // string or a pointer would mean nothing in the other process.
  bool accepted = false;
  double first = 0;  // [0] of an accepted array
  char decimalPoint = '.';  // the C++ global locale's
};

// In a child process, which ends without running exit handlers: the memory
// the C library keeps for a loaded locale stays out of the leak check.
LibraryReading readUnderLocale(const char* locale, const std::string& bytes) {
  LibraryReading reading;
  int ends[2];
  if (pipe(ends) != 0) return reading;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    // Both locales are set: the C one, which the C library's number functions follow, and the C++
    // global one, which new streams take. The child makes these changes, so this process keeps its
    // own locale for the tests that follow.
    std::setlocale(LC_ALL, locale);
    std::locale::global(std::locale(locale));
    Json::CharReaderBuilder builder;
    // strictMode also refuses a scalar at the top and a duplicate name, which RFC 8259 does not
    // forbid. The two lines after it switch these rules off, and have to come after it because it
    // sets the same keys.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["strictRoot"] = false;
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    LibraryReading there;
    there.accepted = reader->parse(bytes.data(), bytes.data() + bytes.size(), &value, &errors);
    // Looks into the value only when it was accepted. The documents passed in are arrays, so [0]
    // is their first element.
    if (there.accepted) there.first = value[0].asDouble();
    there.decimalPoint = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    // A few bytes, far below what a pipe takes in one piece, so one write sends them all and the
    // parent's single read gets them all.
    const bool sent = write(ends[1], &there, sizeof there) == sizeof there;
    _exit(sent ? 0 : 1);
  }
  // Needed before the read: while the parent itself holds the writing end open, a child that died
  // without sending anything would leave the read waiting forever instead of ending it with 0
  // bytes.
  close(ends[1]);
  if (read(ends[0], &reading, sizeof reading) != sizeof reading) ADD_FAILURE() << "no reading";
  close(ends[0]);
  // Collects the child, which would otherwise stay as a zombie until the test program ends.
  waitpid(pid, nullptr, 0);
  return reading;
}

// Under a locale whose decimal separator is a comma, the runner reports what
// the library does there, judged as under "C" (the reference's values, the
// report's texts).
TEST_F(RunnerTest, CommaDecimalLocaleIsJudgedAsUnderC) {
  const fs::path locales = root_ / "locales";
  fs::create_directory(locales);
  const std::string locale = makeLocale(locales, "de_DE", "de_DE.UTF-8");
  if (locale.empty()) GTEST_SKIP() << "localedef (Debian: locales) cannot make de_DE.UTF-8";
  // For this process and the children that readUnderLocale forks; the runner is given the same
  // variable through its own options.
  setenv("LOCPATH", locales.c_str(), 1);
  // Checks that the locale really was loaded and has the comma. With a point there, the rest would
  // pass without testing anything.
  ASSERT_EQ(readUnderLocale(locale.c_str(), "[1]").decimalPoint, ',');

  const std::map<std::string, std::string> documents = {
      {"y_fraction.json", "[1.5]"},
      {"y_three_decimals.json", "[0.149E5]"},
      {"y_integer.json", "[15]"},
      {"y_exponent.json", "[25E-1]"}};
  for (const auto& document : documents) add(document.first, document.second);
  const RunnerRun run =
      runRunner({"--locale", locale, "--profile", "rfc8259", "--json", json(), corpus_.string()},
                nullptr, {"LOCPATH=" + locales.string()});
  // Whether documents deviate depends on how the library reads numbers under this locale, so 0 and
  // 1 are both fine and only a run that did not happen ends the test.
  ASSERT_LT(run.status_, 2) << run.err_;
  const JsonResults results(json());
  EXPECT_EQ(text(results.root()["locale"]), locale);
  for (const auto& document : documents) {
    // The expected outcome is measured, not written down: the library reads the same bytes here
    // under both locales. If, say, [1.5] were accepted under the comma locale with a first element
    // of 1, the runner would have to report "differ" and a deviation; if it gave 1.5, "same".
    const LibraryReading there = readUnderLocale(locale.c_str(), document.second);
    const LibraryReading inC = readUnderLocale("C", document.second);
    ASSERT_TRUE(inC.accepted) << document.first;
    const simdjson::dom::object entry = results.document(document.first);
    EXPECT_EQ(results.outcome(document.first, "rfc8259"), there.accepted ? "accepted" : "rejected")
        << document.first;
    // (A value read back in the round trip may deviate as well.)
    if (!there.accepted || there.first != inC.first) {
      EXPECT_TRUE(bool(entry["deviates"])) << document.first;
    }
    if (there.accepted) {
      EXPECT_EQ(text(entry["values"]["outcome"]), there.first == inC.first ? "same" : "differ")
          << document.first;
    }
  }
  // Texts of the report are the "C" locale's.
  EXPECT_EQ(run.out_.find("1,5"), std::string::npos) << run.out_;
}

// ---------------------------------------------------------------------------
// --generate, --save-findings

TEST_F(RunnerTest, GeneratedSetIsReproducibleFromItsSeed) {
  // A second path, so the first run's JSON stays in place and is loaded further down.
  const std::string other = (root_ / "other.json").string();
  const RunnerRun one =
      runRunner({"--generate", "300", "--seed", "7", "--jobs", "1", "--json", json()});
  const std::string oneJson = test_files::read(json());
  const RunnerRun many =
      runRunner({"--generate", "300", "--seed", "7", "--jobs", "4", "--json", other});
  ASSERT_LT(one.status_, 2) << one.err_;
  EXPECT_EQ(many.status_, one.status_);
  EXPECT_EQ(many.out_, one.out_);
  // Standard error is compared too: messages from several jobs must not come in another order.
  EXPECT_EQ(many.err_, one.err_);
  EXPECT_EQ(test_files::read(other), oneJson);

  const JsonResults results(json());
  std::vector<std::string> files;
  std::map<std::string, int> expected;
  for (simdjson::dom::object entry : results.root()["documents"].get_array()) {
    files.push_back(text(entry["file"]));
    ++expected[text(entry["expected"])];
  }
  ASSERT_EQ(files.size(), 300u);
  // The names carry the seed and a six-digit index from 0, so 300 documents end at 000299.
  EXPECT_EQ(files.front(), "gen_s7_i000000.json");
  EXPECT_EQ(files.back(), "gen_s7_i000299.json");
  // Valid documents and their mutations, judged by the reference.
  EXPECT_GT(expected["accept"], 100);
  // Lower bounds only, so the mix may shift somewhat without breaking the test. A kind that did
  // not occur at all would count as 0, since [] on a map makes the missing entry.
  EXPECT_GT(expected["reject"], 30);

  ASSERT_LT(runRunner({"--generate", "300", "--seed", "8", "--json", other}).status_, 2);
  EXPECT_NE(test_files::read(other), oneJson);
}

// Every deviating document is saved under a name of safe bytes that re-runs
// with the verdict it had; the report ends with where they are.
TEST_F(RunnerTest, FindingsAreSavedAndRerunByName) {
  const fs::path findings = root_ / "findings" ;
  // All records are asked for because a "Saved as" line is looked for below for each finding. The
  // findings directory does not exist yet: the runner has to create it.
  const RunnerRun run = runRunner(
      {"--generate", "400", "--seed", "3", "--records", "all", "--save-findings",
       findings.string(), "--json", json()});
  ASSERT_EQ(run.status_, 1) << run.err_;
  std::map<std::string, std::string> reasons;  // by saved name
  {
    const JsonResults results(json());
    for (simdjson::dom::object entry : results.root()["documents"].get_array()) {
      if (!bool(entry["deviates"])) {
        // A document that conforms must not name a file, so the saved files are the deviating
        // documents and no others.
        EXPECT_FALSE(has(entry, "saved_as"));
        continue;
      }
      const fs::path saved = text(entry["saved_as"]);
      EXPECT_EQ(saved.parent_path(), findings);
      reasons[saved.filename().string()] = simdjson::minify(entry["reasons"]);
      EXPECT_NE(run.out_.find("  Saved as  : " + saved.string() + "\n"), std::string::npos);
    }
  }
  ASSERT_FALSE(reasons.empty());
  EXPECT_NE(run.out_.find(std::to_string(reasons.size()) + " deviating document(s) saved in " +
                         findings.string() + "\n"),
            std::string::npos)
      << run.out_;
  std::vector<std::string> names;
  // The map hands out its keys in the order std::sort gives them in namesIn, so the two lists can
  // be compared directly.
  for (const auto& finding : reasons) names.push_back(finding.first);
  EXPECT_EQ(namesIn(findings), names);
  for (const std::string& name : names) {
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_."), std::string::npos)
        << name;
    // Generated names have no prefix of their own, so the saved name gets the verdict put in
    // front: gen_s3_... becomes y_, n_ or i_gen_s3_.... The nine characters compared are the
    // prefix and "gen_s3_".
    EXPECT_TRUE(name.compare(0, 9, "y_gen_s3_") == 0 || name.compare(0, 9, "n_gen_s3_") == 0 ||
                name.compare(0, 9, "i_gen_s3_") == 0)
        << name;
  }

  // An ordinary run over the saved files, without --generate or a seed: the names and bytes alone
  // have to bring back the same reasons.
  const RunnerRun again = runRunner({"--json", json(), findings.string()});
  EXPECT_EQ(again.status_, 1);
  EXPECT_EQ(again.err_, "");  // each prefix is the reference's verdict
  const JsonResults rerun(json());
  for (const auto& finding : reasons)
    EXPECT_EQ(simdjson::minify(rerun.document(finding.first)["reasons"]), finding.second)
        << finding.first;
}

TEST_F(RunnerTest, FindingsOfFilesKeepTheirNameInSafeBytes) {
  add("y_\x1B[31m\nred\xFF\".json", "[1,]");
  add("plain.json", "[012]");
  add("ok.json", "[1]");
  const fs::path findings = root_ / "findings";
  const RunnerRun run =
      runRunner({"--save-findings", findings.string(), "--json", json(), corpus_.string()});
  EXPECT_EQ(run.status_, 1);
  // Each byte outside the permitted set becomes one '-': ESC and '[' give "--", the newline gives
  // "-", and 0xFF and the quote give "--". The y_ prefix stays, so the saved file keeps its
  // expectation, and plain.json gets none. ok.json conforms and is not saved.
  EXPECT_EQ(namesIn(findings),
            (std::vector<std::string>{"plain.json", "y_--31m-red--.json"}));
  const RunnerRun again = runRunner({"--json", json(), findings.string()});
  EXPECT_EQ(again.status_, 1);
  const JsonResults rerun(json());
  EXPECT_EQ(text(rerun.document("y_--31m-red--.json")["expected"]), "accept");
  EXPECT_EQ(simdjson::minify(rerun.document("plain.json")["reasons"]),
            "[\"accepted a document RFC 8259 forbids\"]");
}

// ---------------------------------------------------------------------------
// Progress on a terminal: one line, redrawn, instead of a line per document;
// decided by standard output alone, which the line is written to.

// The records and the summary that follow the updating line, as the
// terminal shows them (it ends lines with CR LF).
std::string afterUpdatingLine(const std::string& shown) {
  // The sequence is a carriage return and ESC [ K, which erases the rest of the line: four bytes,
  // hence the + 4. The last one in the output is what clears the updating line, and the report
  // starts right after it. The sequence has to be present in the text passed in.
  std::string lines;
  for (char byte : shown.substr(shown.rfind("\r\x1B[K") + 4))
    if (byte != '\r') lines += byte;
  return lines;
}

// Brings a piped report to the form a terminal gets, where no line per document is printed. Each
// line is given its newline back, since getline removes it.
std::string withoutCheckingLines(const std::string& report) {
  std::string records;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, 9, "Checking ") != 0) records += line + "\n";
  return records;
}

struct TerminalCase {
  const char* name;
  run_program::Output out;
  run_program::Output err;
};

class TerminalTest : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalTest, OnlyATerminalOnStandardOutputGetsTheUpdatingLine) {
  const std::vector<std::string> args = {"--generate", "200", "--jobs", "2"};
  // The report into a pipe is the standard that each case is measured against. No seed is given,
  // so the comparison relies on both runs generating the same documents.
  const RunnerRun piped = runRunner(args);
  run_program::Options options = runnerOptions(args);
  options.stdout_ = GetParam().out;
  options.stderr_ = GetParam().err;
  const RunnerRun run = run_program::run(options);
  EXPECT_EQ(run.status_, piped.status_);
  // Holds when standard error is the terminal as well: the updating line must not move there.
  EXPECT_EQ(run.err_, "");
  if (GetParam().out == run_program::Output::Terminal) {
    EXPECT_EQ(run.out_.find("Checking "), std::string::npos) << run.out_;
    // The count has to reach the total, so the line was drawn up to the last document and not just
    // started.
    EXPECT_NE(run.out_.find("\r\x1B[K200/200 documents, "), std::string::npos) << run.out_;
    // The line is taken off the screen before the records and the summary.
    EXPECT_EQ(afterUpdatingLine(run.out_), withoutCheckingLines(piped.out_));
  } else {
    // As into a pipe, whatever standard error is: `... | tee log`.
    EXPECT_EQ(run.out_, piped.out_);
    // With equal text already checked, this also makes sure that the piped report itself has no
    // control bytes of the updating line.
    EXPECT_EQ(run.out_.find_first_of("\r\x1B"), std::string::npos);
  }
}

const TerminalCase kTerminalCases[] = {
    {"StandardOutputOnly", run_program::Output::Terminal, run_program::Output::Capture},
    {"StandardErrorOnly", run_program::Output::Capture, run_program::Output::Terminal},
    {"Both", run_program::Output::Terminal, run_program::Output::Terminal},
};

INSTANTIATE_TEST_SUITE_P(Cases, TerminalTest, ::testing::ValuesIn(kTerminalCases),
                         [](const auto& info) { return info.param.name; });

// The report on a small corpus of reviewed documents, byte for byte, as
// the runner wrote it before it had peers: --peers none is that run.
TEST(RunnerGoldenTest, ReportOnFixtureCorpus) {
  const RunnerRun run = runRunner({"--peers", "none", REPORTS_TEST_DATA "/fixtures"});
  EXPECT_EQ(run.status_, 1);
  EXPECT_EQ(run.err_, "");
  const std::string golden = test_files::read(REPORTS_TEST_DATA "/golden/fixtures_report.txt");
  if (run.out_ != golden) {
    test_files::write(TEST_BINARY_DIR "/fixtures_report.actual", run.out_);
    ADD_FAILURE() << "the report differs from golden/fixtures_report.txt; see\n  diff "
                  << REPORTS_TEST_DATA "/golden/fixtures_report.txt "
                  << TEST_BINARY_DIR "/fixtures_report.actual";
  }
}

TEST(RunnerBundledCorpusTest, RunsWithoutPath) {
  if (!fs::is_directory(BUNDLED_CORPUS)) GTEST_SKIP() << "no bundled corpus";
  const RunnerRun bundled = runRunner({});
  const RunnerRun named = runRunner({BUNDLED_CORPUS});
  // The corpus may hold documents that deviate, so 0 and 1 both pass; what matters is that leaving
  // out the path gives the same report and status as naming the directory.
  EXPECT_LT(bundled.status_, 2) << bundled.err_;
  EXPECT_EQ(bundled.status_, named.status_);
  EXPECT_EQ(bundled.out_, named.out_);
}

} // namespace
