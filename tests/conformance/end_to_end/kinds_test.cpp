// Deviation kinds through the command line: planted faults each in their
// kind, --records, --known and --write-known, --minimize, and the bad inputs
// of those options.
#include <gtest/gtest.h>
#include <json/version.h>
#include <simdjson.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "runner_process.h"
#include "support/sanitizer.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using runner_process::RunnerRun;

class KindsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("kinds");
    if (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    corpus_ = root_ + "/corpus";
    fs::create_directory(corpus_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void add(const std::string& name, const std::string& bytes) {
    test_files::write(corpus_ + "/" + name, bytes);
  }

  // The runner with the arguments, shims preloaded when given (a list
  // separated by ':').
  RunnerRun runner(const std::vector<std::string>& args, const char* shim = nullptr) {
    run_program::Options options = runner_process::options(args);
    if (shim != nullptr) options.preload_ = shim;
    options.timeLimitSeconds_ = 240;
    return run_program::run(options);
  }

  // Each deviating document's kind in the --json output, by file name.
  std::map<std::string, std::string> kindsOf(const std::string& json) {
    simdjson::dom::parser parser;
    std::map<std::string, std::string> kinds;
    for (simdjson::dom::object entry : parser.load(json)["documents"].get_array()) {
      if (!bool(entry["deviates"])) continue;
      kinds[std::string(std::string_view(entry["file"]))] =
          std::string(std::string_view(entry["kind"]));
    }
    return kinds;
  }

  std::string root_;
  std::string corpus_;
};

bool shimsMissing() { return std::string(SHIM_UNAVAILABLE) != ""; }
#ifndef HANG_SHIM  // not built: the tests that need them skip first
#define HANG_SHIM ""
#define CRASH_SHIM ""
#define ALTER_VALUES_SHIM ""
#define THROW_OTHER_SHIM ""
#define REWRITE_SHIM ""
#endif

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++found;
  return found;
}

// ---------------------------------------------------------------------------
// Kinds

struct Planted {
  const char* file;
  std::string bytes;
  const char* kind;
};

// The same fault in different documents shares a kind; different faults
// never do. With the shims, faults of the library made on purpose.
TEST_F(KindsTest, PlantedFaultsLandInTheirKinds) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  const std::vector<Planted> planted = {
      {"n_a.json", "[01]", "accepted: number: leading zero"},
      {"n_b.json", "[-01]", "accepted: number: leading zero"},
      {"n_c.json", "{\"k\": [true, 00]}", "accepted: number: leading zero"},
      {"n_d.json", "[1.]", "accepted: number: no digit after the point"},
      {"n_e.json", "[\"\xC0\xAF\"]",
       "accepted: string: invalid UTF-8 (overlong form) + writer: string: invalid "
       "UTF-8 rewritten"},
      {"n_f.json", "{\"\xE0\x80\xAF\": 1}",
       "accepted: string: invalid UTF-8 (overlong form) + writer: string: invalid "
       "UTF-8 rewritten"},
      {"n_g.json", "[1/**/]", "accepted: comment"},
      {"y_h.json", "[1e400]", "rejected: '...' is not a number."},
      {"y_i.json", "[-2e999]", "rejected: '...' is not a number."},
      // The library's own one-character tokens stay in the kind.
      {"y_i2.json", "[1 2]", "rejected: Missing ',' or ']' in array declaration"},
      // The shims: 1.5 reads as another double, "hidden" is never found, a
      // marker crashes the reader of one profile.
      {"y_j.json", "[1.5]", "writer: number: other real + value: number: other real"},
      {"y_k.json", "{\"a\": [0, 1.5]}",
       "writer: number: other real + value: number: other real"},
      {"y_l.json", "{\"hidden\": 1}",
       "writer: object: member missing + value: object: member missing"},
      {"y_m.json", "[\"CRASH_rfc8259\"]", "crashed: SIGSEGV (rfc8259)"},
  };
  for (const Planted& row : planted) add(row.file, row.bytes);
  std::string shims = std::string(ALTER_VALUES_SHIM) + ":" + CRASH_SHIM;
  const std::string json = root_ + "/results.json";
  const RunnerRun result = runner({"--json", json, corpus_}, shims.c_str());
  ASSERT_EQ(result.status_, 1) << result.err_;
  const std::map<std::string, std::string> kinds = kindsOf(json);
  std::set<std::string> distinct;
  for (const Planted& row : planted) {
    ASSERT_EQ(kinds.count(row.file), 1u) << row.file;
    EXPECT_EQ(kinds.at(row.file), row.kind) << row.file;
    distinct.insert(row.kind);
  }
  // The table counts each kind once, with its first document.
  EXPECT_NE(result.out_.find("Deviation kinds (" + std::to_string(distinct.size()) + "):\n"),
            std::string::npos)
      << result.out_;
  EXPECT_NE(result.out_.find("      3  accepted: number: leading zero\n"
                            "         first: n_a.json\n"),
            std::string::npos)
      << result.out_;
  EXPECT_NE(result.out_.find("  Kind      : accepted: comment\n"), std::string::npos);
}

// One fault, one kind: a duplicate name of any length is taken out of the
// library's message alike.
TEST_F(KindsTest, DuplicateNamesOfAnyLengthAreOneKind) {
  add("y_one.json", "{\"a\":1,\"a\":2}");
  add("y_long.json", "{\"name\":1,\"name\":2}");
  add("y_empty.json", "{\"\":1,\"\":2}");
  const std::string json = root_ + "/results.json";
  const RunnerRun result =
      runner({"--setting", "rejectDupKeys=true", "--json", json, corpus_});
  ASSERT_EQ(result.status_, 1) << result.err_;
  const std::map<std::string, std::string> kinds = kindsOf(json);
  ASSERT_EQ(kinds.size(), 3u) << result.out_;
  for (const auto& [file, kind] : kinds)
    EXPECT_EQ(kind, "rejected: Duplicate key: '...'") << file;
  EXPECT_NE(result.out_.find("Deviation kinds (1):\n"), std::string::npos) << result.out_;
}

// A fault the generator plants keeps its kind across seeds: the kinds common
// to two sets hold nearly all of their documents.
TEST_F(KindsTest, KindsStayAcrossSeeds) {
  std::vector<std::map<std::string, std::size_t>> counts(2);
  for (int seed = 0; seed < 2; ++seed) {
    const std::string known = root_ + "/known" + std::to_string(seed) + ".txt";
    const RunnerRun result = runner({"--generate", "3000", "--seed", std::to_string(seed + 1),
                            "--records", "none", "--write-known", known});
    ASSERT_EQ(result.status_, 1) << result.err_;
    const std::string text = test_files::read(known);
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      if (line.empty() || line[0] == '#') continue;
      const std::size_t note = line.find("  # ");
      counts[seed][line.substr(0, note)] = std::stoul(line.substr(note + 4));
    }
  }
  std::size_t all = 0;
  std::size_t shared = 0;
  for (const auto& [kind, number] : counts[0]) {
    all += number;
    if (counts[1].count(kind) != 0) shared += number;
  }
  EXPECT_GT(counts[0].size(), 5u);
  EXPECT_GT(shared * 100, all * 95) << "shared " << shared << " of " << all;
}

// ---------------------------------------------------------------------------
// --records

TEST_F(KindsTest, RecordsAllKindsOrNone) {
  add("n_a.json", "[01]");
  add("n_b.json", "[02]");
  add("n_c.json", "[1.]");
  add("y_d.json", "[1]");
  const std::pair<const char*, std::size_t> rows[] = {{"all", 3}, {"kinds", 2}, {"none", 0}};
  for (const auto& [records, expected] : rows) {
    const RunnerRun result = runner({"--records", records, corpus_});
    EXPECT_EQ(result.status_, 1) << records;
    EXPECT_EQ(count(result.out_, "* Detail of "), expected) << records;
    EXPECT_EQ(count(result.out_, "Checking "), std::string(records) == "all" ? 4u : 0u)
        << records;
    EXPECT_NE(result.out_.find("Deviation kinds (2):\n"), std::string::npos) << records;
    EXPECT_NE(result.out_.find("\n1/4 documents conform (3 deviation(s))\n"), std::string::npos)
        << result.out_;
  }
  // A generated set prints one record per kind unless asked otherwise.
  const RunnerRun generated = runner({"--generate", "500"});
  EXPECT_EQ(count(generated.out_, "Checking "), 0u);
  const std::size_t kinds = std::stoul(generated.out_.substr(
      generated.out_.find("Deviation kinds (") + 17));
  EXPECT_EQ(count(generated.out_, "* Detail of "), kinds);
}

// ---------------------------------------------------------------------------
// --known and --write-known

TEST_F(KindsTest, KnownKindsRoundTrip) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  add("n_a.json", "[01]");
  add("n_b.json", "[1.]");
  add("y_c.json", "[1.5]");
  add("y_d.json", "[2]");
  const std::string known = root_ + "/known.txt";
  const RunnerRun first = runner({"--write-known", known, corpus_});
  ASSERT_EQ(first.status_, 1) << first.err_;
  EXPECT_EQ(test_files::read(known),
            "# Deviation kinds of jsoncpp " + std::string(JSONCPP_VERSION_STRING) +
                " (conformance_runner --write-known)\n"
                "# One deviation kind a line; after '#', a note.\n"
                "accepted: number: leading zero  # 1 document(s), first n_a.json\n"
                "accepted: number: no digit after the point  # 1 document(s), first n_b.json\n");

  const RunnerRun again = runner({"--known", known, corpus_});
  EXPECT_EQ(again.status_, 0) << again.out_;
  EXPECT_NE(again.out_.find("\n2/4 documents conform (2 deviation(s), all of 2 known kinds)\n"),
            std::string::npos)
      << again.out_;
  EXPECT_NE(again.out_.find("      1  accepted: number: leading zero  (known)\n"),
            std::string::npos);

  // A new fault: status 1, and the summary names only the new kind.
  const RunnerRun shimmed = runner({"--known", known, corpus_}, ALTER_VALUES_SHIM);
  EXPECT_EQ(shimmed.status_, 1);
  EXPECT_NE(shimmed.out_.find("\n1/4 documents conform (3 deviation(s), 1 new of 3 kinds: "
                             "writer: number: other real + value: number: other real)\n"),
            std::string::npos)
      << shimmed.out_;
  EXPECT_NE(shimmed.out_.find("      1  writer: number: other real + value: number: other "
                             "real  (new)\n"),
            std::string::npos);

  // A known kind the run does not see is listed, and changes nothing.
  test_files::write(known, test_files::read(known) + "value: number: other real  # shim\n");
  const RunnerRun unseen = runner({"--known", known, corpus_});
  EXPECT_EQ(unseen.status_, 0);
  EXPECT_NE(unseen.out_.find("Known kinds not seen (1):\n         value: number: other real\n"),
            std::string::npos)
      << unseen.out_;
}

// What --write-known writes after a clean run, --known reads: a gate that
// knows no kind, passing a clean run and failing any deviation.
TEST_F(KindsTest, KnownKindsOfACleanRunReadBack) {
  add("y_a.json", "[1]");
  const std::string known = root_ + "/known.txt";
  const RunnerRun clean = runner({"--write-known", known, corpus_});
  ASSERT_EQ(clean.status_, 0) << clean.err_;
  const RunnerRun again = runner({"--known", known, corpus_});
  EXPECT_EQ(again.status_, 0) << again.err_;
  EXPECT_EQ(again.out_, "Checking y_a.json: OK\nAll 1 documents conform\n");
  add("n_b.json", "[01]");
  const RunnerRun deviating = runner({"--known", known, corpus_});
  EXPECT_EQ(deviating.status_, 1) << deviating.err_;
  EXPECT_NE(deviating.out_.find("(1 deviation(s), 1 new of 1 kinds: "
                                "accepted: number: leading zero)\n"),
            std::string::npos)
      << deviating.out_;
}

// --known-by-part: a document holding two faults, each known on its own, is
// of a known kind in the table, the summary, the JSON and JUnit files and the
// status; without it, --known keeps to whole kinds. A part no known kind
// holds is new either way.
TEST_F(KindsTest, KnownByPartKnowsCombinationsOfKnownFaults) {
  add("a.json", "[01]");
  add("b.json", "[\"\xFF\"]");
  add("c.json", "[01,\"\xFF\"]");
  const std::string combined =
      "accepted: number: leading zero + writer: string: invalid UTF-8 rewritten";
  const std::string known = root_ + "/known.txt";
  test_files::write(known, "accepted: number: leading zero\n"
                           "accepted: string: invalid UTF-8 (byte never in UTF-8) + "
                           "writer: string: invalid UTF-8 rewritten\n");
  const RunnerRun whole = runner({"--records", "none", "--known", known, corpus_});
  EXPECT_EQ(whole.status_, 1) << whole.err_;
  EXPECT_NE(whole.out_.find("      1  " + combined + "  (new)\n"), std::string::npos)
      << whole.out_;

  const std::string json = root_ + "/results.json";
  const std::string junit = root_ + "/results.xml";
  const RunnerRun byPart = runner({"--records", "none", "--known", known, "--known-by-part",
                                   "--json", json, "--junit", junit, corpus_});
  EXPECT_EQ(byPart.status_, 0) << byPart.out_ << byPart.err_;
  EXPECT_NE(byPart.out_.find("      1  " + combined + "  (known)\n"), std::string::npos)
      << byPart.out_;
  EXPECT_NE(byPart.out_.find("(3 deviation(s), all of 3 known kinds)\n"), std::string::npos)
      << byPart.out_;
  simdjson::dom::parser parser;
  std::map<std::string, bool> gate;
  for (simdjson::dom::object entry : parser.load(json)["kinds"].get_array())
    gate[std::string(std::string_view(entry["kind"]))] = bool(entry["known"]);
  EXPECT_EQ(gate.size(), 3u);
  EXPECT_TRUE(gate[combined]);
  const std::string xml = test_files::read(junit);
  EXPECT_NE(xml.find("known deviation: " + combined + " (known by part)"), std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("<failure"), std::string::npos) << xml;

  add("d.json", "[1.,\"\xFF\"]");
  const RunnerRun partNew = runner({"--records", "none", "--known", known, "--known-by-part",
                                    corpus_});
  EXPECT_EQ(partNew.status_, 1) << partNew.err_;
  EXPECT_NE(partNew.out_.find("1 new of 4 kinds: accepted: number: no digit after the point + "
                              "writer: string: invalid UTF-8 rewritten)\n"),
            std::string::npos)
      << partNew.out_;
}

// A build that throws with another message: every outcome stays, the kind
// does not, and --baseline calls that a change as --known does.
TEST_F(KindsTest, BaselineListsAKindThatCameOrWent) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  add("y_deep.json", std::string(20, '[') + std::string(20, ']'));
  const std::string plain = root_ + "/plain.json";
  const RunnerRun first =
      runner({"--setting", "stackLimit=5", "--json", plain, corpus_});
  ASSERT_EQ(first.status_, 1) << first.err_;
  const RunnerRun patched = runner(
      {"--setting", "stackLimit=5", "--baseline", plain, corpus_}, THROW_OTHER_SHIM);
  EXPECT_EQ(patched.status_, 1) << patched.err_;
  EXPECT_EQ(patched.out_,
            "Baseline: jsoncpp " + std::string(JSONCPP_VERSION_STRING) +
                ", 1 documents; this run: jsoncpp " + JSONCPP_VERSION_STRING +
                ", 1 documents\n"
                "\n"
                "kind added: threw: Nesting too deep (patched build)\n"
                "kind gone: threw: Exceeded stackLimit in readValue().\n"
                "\n"
                "0 document(s) changed, 0 added, 0 removed; 1 kind(s) added, 1 gone\n");
}

// ---------------------------------------------------------------------------
// --minimize

struct Minimized {
  const char* what;
  std::string bytes;
  std::vector<std::string> options;
  const char* shim;  // "crash", "hang" or none
  std::string reproducer;
  std::string savedAs;
};

std::string deepDocument() {
  std::string document = "[";
  for (int i = 0; i < 3000; ++i) document += "{\"a\": [1, \"two\", null], \"b\": " + std::to_string(i) + "},";
  document += "{\"c\": [[true, {\"d\": [01]}]]}";
  for (int i = 0; i < 3000; ++i) document += ",[false, \"x\", 2.5]";
  return document + "]";
}

TEST_F(KindsTest, MinimizesEachKindToItsSmallForm) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  const std::vector<Minimized> rows = {
      {"deep in a large document", deepDocument(), {}, nullptr, "[01]",
       "n_accepted-number-leading-zero.json"},
      {"a crash", "{\"list\": [1, 2, \"xCRASH_strictx\", 4], \"more\": [5, 6]}", {},
       CRASH_SHIM, "[\"CRASH_strict\"]", "y_crashed-SIGSEGV-strict.json"},
      // One profile: each candidate that hangs costs one time-out.
      {"a hang", "[[\"a\", \"HANG\"], {\"k\": \"v\"}]",
       {"--timeout", "0.3", "--profile", "rfc8259"}, HANG_SHIM, "HANG",
       "n_timed-out-rfc8259.json"},
  };
  for (const Minimized& row : rows) {
    fs::remove_all(corpus_);
    fs::create_directory(corpus_);
    add("doc.json", row.bytes);
    const std::string findings = root_ + "/findings";
    fs::remove_all(findings);
    std::vector<std::string> args = {"--minimize", "--records", "none", "--save-findings",
                                     findings, "--json", root_ + "/results.json"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(corpus_);
    const RunnerRun first = runner(args, row.shim);
    ASSERT_EQ(first.status_, 1) << row.what << first.err_;
    const std::string shown = " (" + std::to_string(row.reproducer.size()) + " of " +
                              std::to_string(row.bytes.size()) + " bytes)\n";
    EXPECT_NE(first.out_.find("reproducer: " + row.reproducer + shown), std::string::npos)
        << row.what << "\n" << first.out_;
    EXPECT_EQ(test_files::read(findings + "/kinds/" + row.savedAs), row.reproducer) << row.what;
    simdjson::dom::parser parser;
    simdjson::dom::element kinds = parser.load(root_ + "/results.json")["kinds"];
    EXPECT_EQ(std::string_view(kinds.at(0)["reproducer"]), row.reproducer) << row.what;
    // The same run gives the same reproducer.
    const RunnerRun second = runner(args, row.shim);
    EXPECT_EQ(first.out_, second.out_) << row.what;
  }
}

// A reproducer re-runs with the kind it was made for, inside an object as
// its document was: strict and legacy refuse a number at the top.
TEST_F(KindsTest, SavedReproducerRerunsAsItsKind) {
  add("n_x.json", "{\"a\": [1, 2, {\"b\": 1.}]}");
  const std::string findings = root_ + "/findings";
  ASSERT_EQ(runner({"--minimize", "--save-findings", findings, corpus_}).status_, 1);
  const std::string saved = findings + "/kinds/n_accepted-number-no-digit-after-the-point.json";
  EXPECT_EQ(test_files::read(saved), "{\"\":1.}");
  const RunnerRun again = runner({"--records", "none", saved});
  EXPECT_NE(again.out_.find("      1  accepted: number: no digit after the point\n"),
            std::string::npos)
      << again.out_;
}

// Each profile's outcome and the kind of a run's --json output, one line
// each, by file name: what a reproducer must show as its document does.
std::map<std::string, std::string> outcomesOf(const std::string& json) {
  simdjson::dom::parser parser;
  std::map<std::string, std::string> outcomes;
  for (simdjson::dom::object entry : parser.load(json)["documents"].get_array()) {
    std::string shown{std::string_view(entry["kind"])};
    for (auto [profile, outcome] : simdjson::dom::object(entry["outcomes"]))
      shown += "\n" + std::string(profile) + ": " +
               std::string(std::string_view(outcome["outcome"]));
    outcomes[std::string(std::string_view(entry["file"]))] = shown;
  }
  return outcomes;
}

// A reproducer keeps its document's outcome under every profile, not only
// the kind: [01] is accepted under strict, where 01 alone is rejected.
TEST_F(KindsTest, ReproducersKeepEveryProfilesOutcome) {
  add("n_zero.json", "[01]");
  add("n_plus.json", "{\"a\": [true, +1]}");
  add("n_control.json", "[\"\x01\"]");
  add("n_byte.json", "[\"\xFF\"]");
  const std::string findings = root_ + "/findings";
  ASSERT_EQ(runner({"--minimize", "--records", "none", "--save-findings", findings, "--json",
                    root_ + "/first.json", corpus_})
                .status_,
            1);
  const RunnerRun again = runner({"--records", "none", "--json", root_ + "/again.json",
                                  findings + "/kinds"});
  ASSERT_EQ(again.status_, 1) << again.err_;
  // Four documents of four kinds, so each reproducer's line set, which
  // starts with its kind, is its document's.
  std::multiset<std::string> original, rerun;
  for (const auto& entry : outcomesOf(root_ + "/first.json")) original.insert(entry.second);
  for (const auto& entry : outcomesOf(root_ + "/again.json")) rerun.insert(entry.second);
  EXPECT_EQ(rerun, original);
  EXPECT_EQ(test_files::read(findings + "/kinds/n_accepted-number-leading-zero.json"), "[01]");
  EXPECT_EQ(test_files::read(findings + "/kinds/n_accepted-number-plus-sign.json"), "[+1]");
}

// Each kind's folder holds a bug report whose program, built against the
// installed library and run in its folder, prints what output.txt says.
TEST_F(KindsTest, EachKindsBugReportProgramPrintsItsOutput) {
  if (std::system("command -v g++ >/dev/null 2>&1 && command -v pkg-config >/dev/null 2>&1 && "
                  "pkg-config --exists jsoncpp") != 0)
    GTEST_SKIP() << "g++ or pkg-config (with jsoncpp) is missing";
  add("n_zero.json", "[01]");
  add("n_byte.json", "{\"a\": [\"\xFF\"]}");
  const std::string findings = root_ + "/findings";
  ASSERT_EQ(runner({"--minimize", "--records", "none", "--save-findings", findings, corpus_})
                .status_,
            1);
  const std::map<std::string, std::string> shown = {
      {"n_accepted-number-leading-zero", "rfc8259: accepted\nstrict: accepted\n"},
      {"n_accepted-string-invalid-UTF-8-byte-never-in-UTF-8-writer-string-invalid-UTF-8-"
       "rewritten",
       "rfc8259: accepted\nwritten: [\n\t\"\\ufffd\"\n]\nstrict: accepted\n"}};
  for (const auto& [folder, start] : shown) {
    const std::string dir = findings + "/kinds/" + folder;
    const std::string output = test_files::read(dir + "/output.txt");
    EXPECT_EQ(output.compare(0, start.size(), start), 0) << output;
    EXPECT_NE(test_files::read(dir + "/report.md").find("```\n" + output + "```\n"),
              std::string::npos);
    const std::string build = "cd '" + dir + "' && g++ -o bug bug.cpp $(pkg-config --cflags "
                              "--libs jsoncpp) && ./bug > printed.txt";
    ASSERT_EQ(std::system(build.c_str()), 0) << folder;
    EXPECT_EQ(test_files::read(dir + "/printed.txt"), output) << folder;
  }
}

// A kind's folder that cannot be written stops the run with status 2 and a
// message, and leaves no temporary folder behind.
TEST_F(KindsTest, ABugReportThatCannotBeWrittenStopsTheRun) {
  add("n_zero.json", "[01]");
  const std::string kinds = root_ + "/findings/kinds";
  fs::create_directories(kinds);
  test_files::write(kinds + "/n_accepted-number-leading-zero", "in the way");
  const RunnerRun run = runner({"--minimize", "--save-findings", root_ + "/findings", corpus_});
  EXPECT_EQ(run.status_, 2);
  EXPECT_NE(run.err_.find("cannot write " + kinds + "/n_accepted-number-leading-zero: "),
            std::string::npos)
      << run.err_;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(kinds))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"n_accepted-number-leading-zero"});
}

// A file changed after the run read it is not minimised: its bytes now have
// another kind ("1." reduces to a point without digits, not a leading zero).
TEST_F(KindsTest, AFileChangedDuringTheRunIsNotMinimised) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  const std::string path = corpus_ + "/n_x.json";
  add("n_x.json", "[01,\"REWRITE\"]");
  run_program::Options options = runner_process::options(
      {"--minimize", "--records", "none", "--json", root_ + "/results.json", corpus_});
  options.preload_ = REWRITE_SHIM;
  options.set_ = {"REWRITE_FILE=" + path, "REWRITE_TEXT=[1.,\"REWRITE\"]"};
  options.timeLimitSeconds_ = 240;
  const RunnerRun run = run_program::run(options);
  ASSERT_EQ(run.status_, 1) << run.err_;
  EXPECT_NE(run.out_.find("accepted: number: leading zero\n         first: n_x.json\n"
                          "         not minimised: the document changed during the run\n"),
            std::string::npos)
      << run.out_;
  EXPECT_EQ(run.out_.find("reproducer:"), std::string::npos) << run.out_;
  simdjson::dom::parser parser;
  simdjson::dom::element kind = parser.load(root_ + "/results.json")["kinds"].at(0);
  EXPECT_EQ(std::string_view(kind["not_minimised"]), "the document changed during the run");
  EXPECT_TRUE(kind["reproducer"].error());
}

// Minimising holds a few times the document, not every candidate at once:
// a 12 MB document under a 1 GiB address-space limit keeps its reproducer and
// its report (holding the candidates, the runner ran out and aborted).
TEST_F(KindsTest, MinimisingALargeDocumentFitsInBoundedMemory) {
#ifdef UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  add("n_big.json", "[01,\"" + std::string(12000000, 'a') + "\"]");
  run_program::Options options = runner_process::options(
      {"--minimize", "--minimize-time", "3", "--records", "none", "--jobs", "2",
       "--memory-limit", "512", "--json", root_ + "/results.json", corpus_});
  options.limits_ = {{RLIMIT_AS, rlim_t(1024) << 20}};
  options.timeLimitSeconds_ = 120;
  const RunnerRun run = run_program::run(options);
  ASSERT_EQ(run.status_, 1) << run.err_;
  EXPECT_NE(run.out_.find("first: n_big.json\n         reproducer: "), std::string::npos)
      << run.out_;
  EXPECT_TRUE(fs::exists(root_ + "/results.json"));
}

// --minimize-time bounds the time spent, however deep the document or
// however long its candidates hang: well under the 60 s and more these
// took (16 s for the hang) when the deadline waited for the scan and for
// every time-out.
TEST_F(KindsTest, MinimizeTimeBoundsTheTimeSpent) {
  if (shimsMissing()) GTEST_SKIP() << SHIM_UNAVAILABLE;
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<std::string> options;
    const char* shim;
  };
  const std::vector<Row> rows = {
      {"3,000,000 levels deep", std::string(3000000, '[') + "01" + std::string(3000000, ']'),
       {}, nullptr},
      {"candidates that hang", "[[\"a\", \"HANG\"], {\"k\": [1, 2, 3]}]",
       {"--timeout", "4", "--profile", "rfc8259"}, HANG_SHIM},
  };
  for (const Row& row : rows) {
    fs::remove_all(corpus_);
    fs::create_directory(corpus_);
    add("doc.json", row.bytes);
    std::vector<std::string> args = {"--minimize", "--minimize-time", "1", "--records", "none"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    args.push_back(corpus_);
    const auto start = std::chrono::steady_clock::now();
    const RunnerRun run = runner(args, row.shim);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.status_, 1) << row.what << run.err_;
    EXPECT_LT(took.count(), 12) << row.what;
  }
}

// Among candidates that all keep the kind, the first in order wins: of two
// numbers out of range, dropping the first half of the array comes first.
TEST_F(KindsTest, TheFirstCandidateThatKeepsTheKindWins) {
  add("y_big.json", "[1e400, 2e999]");
  const RunnerRun first = runner({"--minimize", "--records", "none", corpus_});
  ASSERT_EQ(first.status_, 1) << first.err_;
  EXPECT_NE(first.out_.find("reproducer: 2e999 ("), std::string::npos) << first.out_;
  EXPECT_EQ(runner({"--minimize", "--records", "none", corpus_}).out_, first.out_);
}

// Under --shard, a kind's reproducer comes from the shard's own first
// document of that kind.
TEST_F(KindsTest, AShardMinimisesItsOwnFirstDocument) {
  add("n_a.json", "[\"one\", 01]");
  add("n_b.json", "{\"two\": 02}");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"0/2", "n_a.json"}, {"1/2", "n_b.json"}};
  for (const auto& [shard, first] : rows) {
    const RunnerRun run = runner({"--shard", shard, "--minimize", "--records", "none", corpus_});
    ASSERT_EQ(run.status_, 1) << shard << run.err_;
    const std::string reproducer = first == "n_a.json" ? "[01]" : "{\"\":02}";
    EXPECT_NE(run.out_.find("first: " + first + "\n         reproducer: " + reproducer + " ("),
              std::string::npos)
        << shard << "\n" << run.out_;
  }
}

// A reproducer could take the name of a document or a report file in
// DIR/kinds: both are refused before anything runs, and nothing changes.
TEST_F(KindsTest, NothingInTheReproducersDirectoryCanBeReplaced) {
  const std::string findings = root_ + "/findings";
  const std::string kinds = findings + "/kinds";
  fs::create_directories(kinds);
  const std::string document = kinds + "/n_accepted-number-leading-zero.json";
  test_files::write(document, "[01]");
  add("n_a.json", "[01]");
  const struct {
    std::vector<std::string> args;
    std::string named;  // the file the message names
  } rows[] = {
      {{kinds}, "the document " + document},
      {{"--json", kinds + "/r.json", corpus_}, "--json " + kinds + "/r.json"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--minimize", "--save-findings", findings};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const RunnerRun run = runner(args);
    EXPECT_EQ(run.status_, 2) << row.named;
    EXPECT_NE(run.err_.find(row.named + " is in " + kinds + ", where --minimize saves"),
              std::string::npos)
        << run.err_;
    EXPECT_EQ(test_files::read(document), "[01]");
    EXPECT_FALSE(fs::exists(kinds + "/r.json"));
  }
}

// ---------------------------------------------------------------------------
// Bad input: status 2, a message naming the line or the value, nothing
// written.

TEST_F(KindsTest, BadInputsAreRefusedBeforeAnythingRuns) {
  add("n_a.json", "[01]");
  const std::string known = root_ + "/known.txt";
  const std::string json = root_ + "/results.json";
  const std::string written = root_ + "/written.txt";
  struct Bad {
    std::string knownText;  // written to known.txt first; empty: no file
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Bad> rows = {
      {"", {"--known", known}, "--known " + known + ": cannot be read"},
      {"", {"--known", root_}, "--known " + root_ + ": cannot be read"},
      {"\xEF\xBB\xBF" "accepted: comment\n", {"--known", known},
       "--known " + known +
           ": line 1: not a deviation kind (bytes that no kind holds (\\xEF\\xBB\\xBF))"},
      {"accepted: comment\nnot a kind\n", {"--known", known},
       "--known " + known + ": line 2: not a deviation kind (no kind starts as 'not a kind')"},
      {"", {"--minimize-time", "0"},
       "--minimize-time takes a number of seconds from 0.001 to 1000000, not 0"},
      {"", {"--minimize-time", "later"},
       "--minimize-time takes a number of seconds from 0.001 to 1000000, not later"},
      {"", {"--records", "most"}, "--records takes all, kinds or none, not most"},
      {"", {"--known-by-part"}, "--known-by-part is for --known"},
  };
  for (const Bad& row : rows) {
    fs::remove(known);
    if (!row.knownText.empty()) test_files::write(known, row.knownText);
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--json", json, "--write-known", written, corpus_});
    const RunnerRun result = runner(args);
    EXPECT_EQ(result.status_, 2) << row.message;
    EXPECT_NE(result.err_.find(row.message), std::string::npos) << result.err_;
    EXPECT_EQ(result.out_, "") << row.message;
    EXPECT_FALSE(fs::exists(json)) << row.message;
    EXPECT_FALSE(fs::exists(written)) << row.message;
  }
}

} // namespace
