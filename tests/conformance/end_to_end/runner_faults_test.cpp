// conformance_runner through its command line, on behaviours a small slip
// in the runner would break without another test noticing: a crash in one
// step alone, what each profile reads, a time-out retried, the exit status
// of a run whose only finding is a removed document or a changed r_ text,
// and the names of a shard's saved findings.
#include <gtest/gtest.h>
#include <json/version.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "runner_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using runner_process::RunnerRun;

std::string text(simdjson::dom::element element) {
  return std::string(std::string_view(element));
}

// The --json output, read back.
class Results {
public:
  explicit Results(const std::string& path) : root_(parser_.load(path)) {}

  simdjson::dom::array documents() const { return root_["documents"].get_array(); }

  simdjson::dom::object document(const std::string& file) const {
    for (simdjson::dom::object entry : documents())
      if (text(entry["file"]) == file) return entry;
    ADD_FAILURE() << "no document " << file;
    return root_.get_object();
  }

  // A profile's outcome, or the round trip's for "roundtrip".
  std::string outcome(const std::string& file, const std::string& place) const {
    const simdjson::dom::object entry = document(file);
    if (place == "roundtrip") return text(entry["roundtrip"]["outcome"]);
    return text(entry["outcomes"][place]["outcome"]);
  }

private:
  simdjson::dom::parser parser_;
  simdjson::dom::element root_;
};

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class RunnerFaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("runner_faults_");
    corpus_ = root_ + "corpus/";
    fs::create_directory(corpus_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void add(const std::string& name, const std::string& bytes) {
    test_files::write(corpus_ + name, bytes);
  }

  static run_program::Options runner(const std::vector<std::string>& args) {
    run_program::Options options = runner_process::options(args);
    return options;
  }
  static RunnerRun runRunner(const std::vector<std::string>& args) {
    return run_program::run(runner(args));
  }

  std::string json() const { return root_ + "results.json"; }

  std::string root_;
  std::string corpus_;
};

// ---------------------------------------------------------------------------
// What each profile reads, as README and --help describe them.

struct ProfileCase {
  const char* file;
  const char* bytes;
  const char* rfc8259;
  const char* strict;
  const char* byDefault;
  const char* legacy;
};

// RFC 8259 allows repeated names, which only "strict" refuses; "legacy" is
// Json::Reader with Features::strictMode(), so a comment or a scalar at the
// top tells it from the reader's default features (Features::all()).
TEST_F(RunnerFaultsTest, EachProfileReadsWithItsOwnSettings) {
  const ProfileCase cases[] = {
      {"y_repeated_name.json", "{\"a\":1,\"a\":2}", "accepted", "rejected", "accepted",
       "accepted"},
      {"y_scalar_at_top.json", "42", "accepted", "rejected", "accepted", "rejected"},
      {"i_comment.json", "[1, /* note */ 2]", "rejected", "rejected", "accepted", "rejected"},
  };
  for (const ProfileCase& c : cases) add(c.file, c.bytes);
  const RunnerRun result = runRunner({"--json", json(), corpus_});
  EXPECT_EQ(result.status_, 0) << result.out_ << result.err_;
  EXPECT_EQ(result.err_, "");
  const Results results(json());
  for (const ProfileCase& c : cases) {
    EXPECT_EQ(results.outcome(c.file, "rfc8259"), c.rfc8259) << c.file;
    EXPECT_EQ(results.outcome(c.file, "strict"), c.strict) << c.file;
    EXPECT_EQ(results.outcome(c.file, "default"), c.byDefault) << c.file;
    EXPECT_EQ(results.outcome(c.file, "legacy"), c.legacy) << c.file;
    EXPECT_FALSE(bool(results.document(c.file)["deviates"])) << c.file;
  }
}

// ---------------------------------------------------------------------------
// A crash in one step alone: the writer in the round trip, or one profile
// other than the judged one while it accepts (shims/crash_on_marker.cpp).

TEST_F(RunnerFaultsTest, CrashInOneStepAloneDeviates) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef CRASH_SHIM
  const struct {
    const char* file;
    const char* bytes;
    const char* place;  // a profile, or "roundtrip"
    const char* reason;
  } cases[] = {
      {"y_writer.json", "[\"CRASH_WRITER\"]", "roundtrip", "crashed in the round trip"},
      {"y_strict.json", "[\"CRASH_strict\"]", "strict", "crashed under strict"},
      {"y_default.json", "[\"CRASH_default\"]", "default", "crashed under default"},
      {"y_legacy.json", "[\"CRASH_legacy\"]", "legacy", "crashed under legacy"},
  };
  for (const auto& c : cases) add(c.file, c.bytes);
  add("y_plain.json", "[\"plain\"]");
  run_program::Options options = runner({"--json", json(), corpus_});
  options.preload_ = CRASH_SHIM;
  const RunnerRun result = run_program::run(options);
  EXPECT_EQ(result.status_, 1) << result.out_ << result.err_;
  const Results results(json());
  for (const auto& c : cases) {
    EXPECT_EQ(results.outcome(c.file, c.place), "crashed") << c.file;
    EXPECT_EQ(results.outcome(c.file, "rfc8259"), "accepted") << c.file;
    EXPECT_TRUE(bool(results.document(c.file)["deviates"])) << c.file;
    EXPECT_EQ(simdjson::minify(results.document(c.file)["reasons"]),
              std::string("[\"") + c.reason + "\"]")
        << c.file;
    EXPECT_TRUE(contains(result.out_, std::string("* Detail of ") + c.file +
                                         " deviation:\n  Reason    : " + c.reason + "\n"))
        << result.out_;
  }
  EXPECT_TRUE(contains(result.out_, "Checking y_plain.json: OK\n")) << result.out_;
#endif
}

// ---------------------------------------------------------------------------
// A time-out, then the worker that goes on with the document: the step is
// timed out everywhere, the saved finding's name included (which the worker
// that saves it makes).

// The bytes of a generated document that the shim can be told to hang on:
// printable, long enough to be its own, and in no other document's head.
std::string hangMarker(const Results& results) {
  for (simdjson::dom::object entry : results.documents()) {
    const std::string head = text(entry["head"]);
    if (head.size() != entry["size"].get_uint64().value() || head.size() < 12 ||
        contains(head, "\\"))
      continue;
    int holding = 0;
    for (simdjson::dom::object other : results.documents())
      holding += contains(text(other["head"]), head);
    if (holding == 1) return head;
  }
  return std::string();
}

TEST_F(RunnerFaultsTest, RetriedDocumentKeepsItsTimeOut) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef HANG_SHIM
  const std::vector<std::string> generate = {"--generate", "60", "--seed", "11", "--profile",
                                             "rfc8259", "--json", json()};
  ASSERT_LT(runRunner(generate).status_, 2);
  const std::string marker = hangMarker(Results(json()));
  ASSERT_NE(marker, "") << "no generated document to hang on";

  std::vector<std::string> args = generate;
  const std::string findings = root_ + "findings";
  args.insert(args.end(), {"--timeout", "0.3", "--records", "all", "--save-findings", findings});
  run_program::Options options = runner(args);
  options.preload_ = HANG_SHIM;
  options.set_ = {"HANG_MARKER=" + marker};
  options.timeLimitSeconds_ = 60;  // a few time-outs of 0.3 s
  const RunnerRun result = run_program::run(options);
  ASSERT_FALSE(result.killedAtTimeLimit_);
  EXPECT_EQ(result.status_, 1) << result.err_;
  const Results results(json());
  int timedOut = 0;
  for (simdjson::dom::object entry : results.documents()) {
    if (text(entry["outcomes"]["rfc8259"]["outcome"]) != "timed_out") continue;
    ++timedOut;
    const std::string file = text(entry["file"]);
    const std::string saved = fs::path(text(entry["saved_as"])).filename().string();
    EXPECT_EQ(saved.substr(2, file.size() - 5), file.substr(0, file.size() - 5));
    // Named by its kind.
    EXPECT_EQ(saved.substr(saved.size() - 23), "_timed_out_rfc8259.json") << saved;
    EXPECT_TRUE(contains(result.out_, "* Detail of " + file +
                                         " deviation:\n  Reason    : ran past the time "
                                         "limit under rfc8259\n"))
        << result.out_;
  }
  EXPECT_GE(timedOut, 1);
  for (const std::string& name : namesIn(findings))
    EXPECT_FALSE(contains(name, "crashed")) << name;
#endif
}

// ---------------------------------------------------------------------------
// Exit statuses: any change from the baseline is a change; a changed r_
// text alone is a finding.

TEST_F(RunnerFaultsTest, ADocumentRemovedOrAddedAloneIsAChange) {
  const std::string version = JSONCPP_VERSION_STRING;
  const struct {
    const char* name;
    const char* removed;  // from the corpus after the baseline
    const char* added;
    std::string out;
  } rows[] = {
      {"removed", "y_b.json", nullptr,
       "Baseline: jsoncpp " + version + ", 2 documents; this run: jsoncpp " + version +
           ", 1 documents\n\ny_b.json removed\n\n0 document(s) changed, 0 added, 1 removed\n"},
      {"added", nullptr, "y_c.json",
       "Baseline: jsoncpp " + version + ", 2 documents; this run: jsoncpp " + version +
           ", 3 documents\n\ny_c.json added\n\n0 document(s) changed, 1 added, 0 removed\n"},
  };
  for (const auto& row : rows) {
    fs::remove_all(corpus_);
    fs::create_directory(corpus_);
    add("y_a.json", "[1]");
    add("y_b.json", "[2]");
    const std::string baseline = root_ + "baseline.json";
    ASSERT_EQ(runRunner({"--json", baseline, corpus_}).status_, 0) << row.name;
    if (row.removed) fs::remove(corpus_ + row.removed);
    if (row.added) add(row.added, "[3]");
    const RunnerRun result = runRunner({"--baseline", baseline, corpus_});
    EXPECT_EQ(result.status_, 1) << row.name;
    EXPECT_EQ(result.out_, row.out) << row.name;
    EXPECT_EQ(result.err_, "") << row.name;
  }
}

TEST_F(RunnerFaultsTest, ChangedRTextAloneExitsWithOne) {
  const struct {
    const char* bytes;
    int status;
    const char* summary;
  } rows[] = {
      {"[1]\n", 1, "0/1 documents conform (0 deviation(s), 1 text change(s))\n"},
      {"[1]", 0, "All 1 documents conform\n"},
  };
  for (const auto& row : rows) {
    add("r_text.json", row.bytes);
    const RunnerRun result = runRunner({corpus_});
    EXPECT_EQ(result.status_, row.status) << row.bytes;
    EXPECT_GE(result.out_.size(), std::string(row.summary).size());
    EXPECT_EQ(result.out_.substr(result.out_.size() - std::string(row.summary).size()),
              row.summary)
        << result.out_;
  }
}

// ---------------------------------------------------------------------------
// --shard with --save-findings: a finding is named by the document's place
// in the whole run, so that shards can share one directory.

std::string indexText(std::uint64_t index) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "_i%06llu_", static_cast<unsigned long long>(index));
  return digits;
}

TEST_F(RunnerFaultsTest, ShardFindingsAreNamedByTheirPlaceInTheWholeRun) {
  const std::vector<std::string> generate = {"--generate", "300", "--seed", "3",
                                             "--profile", "rfc8259"};
  const std::string whole = root_ + "whole";
  const std::string shared = root_ + "shared";
  std::vector<std::string> args = generate;
  args.insert(args.end(), {"--save-findings", whole});
  ASSERT_EQ(runRunner(args).status_, 1);
  for (int k = 0; k < 3; ++k) {
    const std::string json = root_ + "shard" + std::to_string(k) + ".json";
    args = generate;
    args.insert(args.end(), {"--shard", std::to_string(k) + "/3", "--save-findings", shared,
                             "--json", json});
    ASSERT_LT(runRunner(args).status_, 2) << k;
    const Results shard(json);
    for (simdjson::dom::object entry : shard.documents()) {
      if (!bool(entry["deviates"])) continue;
      EXPECT_TRUE(contains(text(entry["saved_as"]),
                           indexText(entry["index"].get_uint64().value())))
          << text(entry["saved_as"]);
    }
  }
  // The shards saved what the whole run saved, each under the same name.
  const std::vector<std::string> names = namesIn(whole);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(namesIn(shared), names);
  for (const std::string& name : names)
    EXPECT_EQ(test_files::read(shared + "/" + name), test_files::read(whole + "/" + name))
        << name;
}

} // namespace
