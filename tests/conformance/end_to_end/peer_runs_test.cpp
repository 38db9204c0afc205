// The peers through the runner's command line: --peers none is the run as
// it was before peers (byte for byte), a peer planted to crash or hang is
// that peer's outcome alone, --compare-with gives the status of its
// differences, and names the runner cannot run are refused.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <string>
#include <vector>

#include "peers/peer.h"
#include "runner_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using runner_process::RunnerRun;

bool built(const std::string& name) {
  for (const conformance::PeerInfo& info : conformance::knownPeers())
    if (name == info.name_) return info.built_;
  return false;
}

class PeersTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("conformance_peers");
    corpus_ = root_ + "/corpus";
    fs::create_directory(corpus_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void add(const std::string& name, const std::string& bytes) {
    test_files::write(corpus_ + "/" + name, bytes);
  }

  RunnerRun runner(const std::vector<std::string>& args, bool planted = false) {
    run_program::Options options = runner_process::options(args);
    if (planted) options.preload_ = PEER_CJSON_SHIM;
    options.timeLimitSeconds_ = 240;
    return run_program::run(options);
  }

  std::string root_;
  std::string corpus_;
};

// What the run before peers wrote on the fixture corpus, kept as it was:
// --peers none writes it again, JSON included. (The text is the golden
// report of RunnerGoldenTest.)
TEST_F(PeersTest, NoneWritesTheResultsOfTheRunBeforePeers) {
  const std::string json = root_ + "/results.json";
  const RunnerRun run =
      runner({"--peers", "none", "--json", json, REPORTS_TEST_DATA "/fixtures"});
  EXPECT_EQ(run.status_, 1) << run.err_;
  EXPECT_EQ(test_files::read(json),
            test_files::read(REPORTS_TEST_DATA "/golden/fixtures_results.json"));
  EXPECT_EQ(run.out_, test_files::read(REPORTS_TEST_DATA "/golden/fixtures_report.txt"));
}

// cJSON crashes on one document and hangs on another: those are its
// outcomes and its kinds, the other peers read on, and jsoncpp's report
// is the one a run without the fault gives.
TEST_F(PeersTest, APlantedPeerFaultIsThatPeersOutcomeAlone) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
  if (!built("cjson") || !built("rapidjson")) GTEST_SKIP() << "cjson or rapidjson not built";
  add("y_crash.json", "[\"CJSON_CRASH\"]");
  add("y_hang.json", "[\"CJSON_HANG\"]");
  add("y_plain.json", "[1]");
  const std::string json = root_ + "/results.json";
  const std::vector<std::string> args = {"--peers", "rapidjson,cjson", "--timeout", "1",
                                         "--json", json, corpus_};
  const RunnerRun planted = runner(args, true);
  EXPECT_EQ(planted.status_, 0) << planted.out_ << planted.err_;
  EXPECT_NE(planted.out_.find("All 3 documents conform\n"), std::string::npos) << planted.out_;
  EXPECT_NE(planted.out_.find("  cjson 1"), std::string::npos) << planted.out_;
  EXPECT_NE(planted.out_.find("1  peer cjson: crashed: SIGSEGV\n"
                              "         first: y_crash.json\n"),
            std::string::npos) << planted.out_;
  EXPECT_NE(planted.out_.find("1  peer cjson: timed out\n"
                              "         first: y_hang.json\n"),
            std::string::npos) << planted.out_;
  EXPECT_NE(planted.out_.find("  rapidjson 1.1.0: none read differently\n"), std::string::npos)
      << planted.out_;

  simdjson::dom::parser parser;
  const std::string text = test_files::read(json);
  const simdjson::dom::element root = parser.parse(text);
  EXPECT_EQ(root["version"].get_uint64().value(), 3u);
  const struct {
    std::size_t document;
    const char* cjson;
  } expected[] = {{0, "crashed"}, {1, "timed_out"}, {2, "accepted"}};
  for (const auto& row : expected) {
    const simdjson::dom::element document = root["documents"].at(row.document);
    EXPECT_EQ(std::string_view(document["deviates"].get_bool().value() ? "yes" : "no"), "no");
    EXPECT_EQ(std::string_view(document["outcomes"]["rfc8259"]["outcome"]), "accepted");
    EXPECT_EQ(std::string_view(document["peers"].at(0)["peer"]), "rapidjson");
    EXPECT_EQ(std::string_view(document["peers"].at(0)["outcome"]), "accepted");
    EXPECT_EQ(std::string_view(document["peers"].at(1)["outcome"]), row.cjson)
        << row.document;
  }

  // jsoncpp's part of the report is the same without the fault.
  const RunnerRun clean = runner(args);
  EXPECT_EQ(clean.status_, 0);
  const auto jsoncppPart = [](const std::string& out) {
    return out.substr(0, out.find("Interoperability"));
  };
  EXPECT_EQ(jsoncppPart(planted.out_), jsoncppPart(clean.out_));
}

// --compare-with: 1 when the peer reads a document differently, 0 when it
// reads all alike, whatever jsoncpp's own deviations; --known of its kinds.
TEST_F(PeersTest, CompareWithGivesTheStatusOfThePeersDifferences) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
  if (!built("cjson")) GTEST_SKIP() << "cjson not built";
  add("n_lead.json", "[01]");  // jsoncpp deviates; cJSON refuses it too
  add("y_plain.json", "[1,{\"a\":\"b\"}]");
  const std::string known = root_ + "/known.txt";
  test_files::write(known, "peer cjson: crashed: SIGSEGV  # planted\n");
  const std::vector<std::string> compare = {"--peers", "cjson", "--compare-with", "cjson",
                                            "--timeout", "1"};
  const struct {
    const char* name;
    const char* extra;      // a document added first, or none
    bool withKnown;
    int status;
    const char* headline;
  } cases[] = {
      {"alike", nullptr, false, 0, "0 document(s) jsoncpp and cjson read differently\n"},
      {"crash", "[\"CJSON_CRASH\"]", false, 1,
       "1 document(s) jsoncpp and cjson read differently\n"},
      {"crash known", "[\"CJSON_CRASH\"]", true, 0,
       "1 document(s) jsoncpp and cjson read differently (all of known kinds)\n"},
      {"hang not known", "[\"CJSON_HANG\"]", true, 1, "(1 new kind(s): peer cjson: timed out)\n"},
  };
  for (const auto& row : cases) {
    fs::remove(corpus_ + "/y_extra.json");
    if (row.extra != nullptr) add("y_extra.json", row.extra);
    std::vector<std::string> args = compare;
    if (row.withKnown) args.insert(args.end(), {"--known", known});
    args.push_back(corpus_);
    const RunnerRun run = runner(args, true);
    EXPECT_EQ(run.status_, row.status) << row.name << "\n" << run.out_ << run.err_;
    EXPECT_NE(run.out_.find(row.headline), std::string::npos) << row.name << "\n" << run.out_;
  }
  // Without --compare-with the status is jsoncpp's (n_lead.json deviates).
  EXPECT_EQ(runner({"--peers", "cjson", corpus_}, true).status_, 1);
}

// Names the runner cannot run: status 2, and the message says what can.
TEST_F(PeersTest, RefusedNamesSayWhatIsAvailable) {
  add("y_plain.json", "[1]");
  std::string unbuilt, someBuilt;
  for (const conformance::PeerInfo& info : conformance::knownPeers())
    (info.built_ ? someBuilt : unbuilt) = info.name_;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--peers", "jsoncpp"}, "--peers: jsoncpp is the library under examination"},
      {{"--peers", "no-such-parser"}, "--peers: unknown peer no-such-parser (built: "},
      {{"--peers", "none,cjson"}, "--peers: none goes alone"},
      {{"--peers", "cjson,cjson"}, "--peers: cjson is given twice"},
      {{"--peers", "none", "--compare-with", "cjson"},
       "--compare-with cjson: not one of the run's peers (it runs none; built: "},
      {{"--compare-with", "no-such-parser"}, "--compare-with no-such-parser: not one of"},
  };
  for (const auto& row : cases) {
    if (!built("cjson") && row.args[1].find("cjson") != std::string::npos) continue;
    std::vector<std::string> args = row.args;
    args.push_back(corpus_);
    const RunnerRun run = runner(args);
    EXPECT_EQ(run.status_, 2) << row.message;
    EXPECT_NE(run.err_.find(row.message), std::string::npos) << run.err_;
    EXPECT_EQ(run.out_, "");
  }
  if (!unbuilt.empty()) {
    const RunnerRun run = runner({"--peers", unbuilt, corpus_});
    EXPECT_EQ(run.status_, 2);
    EXPECT_NE(run.err_.find(unbuilt + " is not built ("), std::string::npos) << run.err_;
  }
}

// --minimize reduces a peer kind's first document while that peer reads
// it as differently, and saves the reproducer with the library's.
TEST_F(PeersTest, MinimizeKeepsThePeersDifference) {
  if (!built("cjson")) GTEST_SKIP() << "cjson not built";
  add("y_dup.json", "{\"x\":[1,2,3,{\"a\":1,\"a\":2}],\"y\":\"some text\"}");
  const std::string findings = root_ + "/findings";
  const RunnerRun run = runner({"--peers", "cjson", "--minimize", "--save-findings", findings,
                                "--records", "none", corpus_});
  EXPECT_EQ(run.status_, 0) << run.err_;
  const std::string kind =
      "peer cjson: value: duplicate name: jsoncpp keeps the last, cjson keeps all (finds the "
      "first)";
  EXPECT_NE(run.out_.find("1  " + kind + "\n         first: y_dup.json\n"
                          "         reproducer: {\"a\":1,\"a\":2} (13 of 43 bytes)\n"),
            std::string::npos) << run.out_;
  EXPECT_EQ(test_files::read(findings + "/peer-kinds/y_peer-cjson-value-duplicate-name-jsoncpp-"
                             "keeps-the-last-cjson-keeps-all-finds-the-first.json"),
            "{\"a\":1,\"a\":2}");
}

// Shards keep their peers' results: the merge reports them as the unsplit
// run does.
TEST_F(PeersTest, AMergeKeepsThePeersResults) {
  if (!built("cjson")) GTEST_SKIP() << "cjson not built";
  add("a.json", "{\"a\":1,\"a\":2}");
  add("b.json", "[1]");
  add("c.json", "[1.0e400]");
  const std::vector<std::string> peers = {"--peers", "cjson", "--records", "none"};
  std::vector<std::string> whole = peers;
  whole.push_back(corpus_);
  const RunnerRun unsplit = runner(whole);
  std::vector<std::string> merge = {"--merge", "--records", "none"};
  for (const char* shard : {"0/2", "1/2"}) {
    const std::string json = root_ + "/shard" + shard[0] + ".json";
    std::vector<std::string> args = peers;
    args.insert(args.end(), {"--shard", shard, "--json", json, corpus_});
    ASSERT_NE(runner(args).status_, 2);
    merge.push_back(json);
  }
  const RunnerRun merged = runner(merge);
  EXPECT_EQ(merged.status_, unsplit.status_) << merged.err_;
  EXPECT_EQ(merged.out_, unsplit.out_);
  EXPECT_NE(merged.out_.find("Interoperability"), std::string::npos) << merged.out_;
}

} // namespace
