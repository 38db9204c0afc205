// scripts/confirm_peer_kinds.py on a run of the real runner: every peer
// kind confirmed by the real probes, and a probe that says otherwise makes
// it exit with 1, naming the kind.
#include "support/run_program.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

run_program::Result confirm(const std::string& report, const std::string& findings,
                            const std::string& probes) {
  run_program::Options options;
  options.argv_ = {"python3", SOURCE_DIR "/scripts/confirm_peer_kinds.py", report,
                   findings, probes};
  return run_program::run(options);
}

class ConfirmPeerKindsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("confirm_peer_kinds");
    const std::string corpus = root_ + "/corpus";
    mkdir(corpus.c_str(), 0755);
    test_files::write(corpus + "/y_repeated.json", "{\"a\":1,\"a\":2}");
    test_files::write(corpus + "/n_leading_zero.json", "[[01]]");
    run_program::Options options;
    options.argv_ = {RUNNER, "--peers", "rapidjson", "--minimize", "--records", "none",
                     "--save-findings", root_ + "/findings", corpus};
    options.stdout_ = run_program::Output::File;
    options.stdoutPath_ = root_ + "/report.txt";
    ASSERT_EQ(run_program::run(options).status_, 1);
  }
  std::string root_;
};

TEST_F(ConfirmPeerKindsTest, TheRealProbeConfirmsEveryKind) {
  const run_program::Result run =
      confirm(root_ + "/report.txt", root_ + "/findings", PROBES_DIR);
  EXPECT_EQ(run.status_, 0) << run.err_;
  EXPECT_TRUE(contains(run.out_, "**rapidjson 1.1.0**: 2 document(s), 2 kind(s)."))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "| 1 | `rejects: number: leading zero` | `[01]` | "
                                 "rejected: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "| 1 | `value: duplicate name: jsoncpp keeps the last, "
                                 "rapidjson keeps all (finds the first)` | "
                                 "`{\"a\":1,\"a\":2}` | accepted ")) << run.out_;
}

TEST_F(ConfirmPeerKindsTest, AProbeThatSaysOtherwiseIsAFinding) {
  const std::string probes = root_ + "/probes";
  mkdir(probes.c_str(), 0755);
  test_files::write(probes + "/probe_rapidjson",
                    "#!/bin/sh\necho \"$1 (4 bytes): accepted\"\necho '  [i:1]'\n");
  chmod((probes + "/probe_rapidjson").c_str(), 0755);
  const run_program::Result run = confirm(root_ + "/report.txt", root_ + "/findings", probes);
  EXPECT_EQ(run.status_, 1);
  EXPECT_TRUE(contains(run.err_, "not confirmed: peer rapidjson: rejects: number: leading "
                                 "zero: probe says accepted [i:1]")) << run.err_;
  EXPECT_FALSE(contains(run.err_, "duplicate name")) << run.err_;
}

TEST_F(ConfirmPeerKindsTest, AReportWithoutPeersIsAnError) {
  test_files::write(root_ + "/empty.txt", "1/1 documents conform\n");
  const run_program::Result run = confirm(root_ + "/empty.txt", root_ + "/findings", PROBES_DIR);
  EXPECT_EQ(run.status_, 2);
  EXPECT_TRUE(contains(run.err_, "no interoperability section")) << run.err_;
}

} // namespace
