// --baseline and --merge inputs through the command line: a results file
// that contradicts itself is refused naming the record, documents are
// matched by their path, and shards of different runs do not merge.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "runner_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using runner_process::RunnerRun;

// Every test works in its own fresh directory, which TearDown removes with all it holds. Results
// files and corpora are therefore placed under root_, and a test reads the runner's exit status,
// output and error text rather than calling into it.
class ResultsInputsTest : public ::testing::Test {
protected:
  void SetUp() override { root_ = test_files::freshDirectory("results_inputs_"); }
  void TearDown() override { fs::remove_all(root_); }

  RunnerRun runner(const std::vector<std::string>& args) {
    return runner_process::run(args);
  }

  // A directory under the test's own, holding these documents.
  std::string corpus(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& files) {
    // The returned path keeps its trailing slash, so a test can append a file name to it directly,
    // as in b + "y_x.json".
    const std::string directory = root_ + name + "/";
    fs::create_directory(directory);
    for (const auto& file : files) test_files::write(directory + file.first, file.second);
    return directory;
  }

  // Used as a plain prefix, with no separator added, so it has to end in a slash for the files to
  // land inside the directory.
  std::string root_;
};

TEST_F(ResultsInputsTest, ABaselineThatContradictsItselfIsRefusedNamingTheRecord) {
  const std::string documents = corpus("c", {{"n_b.json", "[1,]"}, {"y_a.json", "[1]"}});
  const std::string good = root_ + "good.json";
  // Without peers: the records edited below are the library's alone.
  ASSERT_EQ(0, runner({"--profile", "rfc8259", "--profile", "strict", "--peers", "none",
                       "--json", good, documents}).status_);
  const std::string text = test_files::read(good);
  const std::size_t first = text.find("    {\"file\": \"n_b.json\"");
  const std::size_t second = text.find("    {\"file\": \"y_a.json\"");
  ASSERT_NE(std::string::npos, first);
  ASSERT_NE(std::string::npos, second);
  const std::string firstRecord = text.substr(first, second - first);
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } broken[] = {
      {"duplicate", text.substr(0, second) + firstRecord + text.substr(second),
       "documents[1]: n_b.json already recorded as documents[0]"},
      {"incomplete",
       std::regex_replace(text, std::regex(", \"strict\": \\{\"outcome\": \"accepted\", "
                                           "\"detail\": \"\"\\}"),
                          ""),
       "documents[1].outcomes.strict: missing"},
      {"summary", std::regex_replace(text, std::regex("\"summary\": \\{\"documents\": 2"),
                                     "\"summary\": {\"documents\": 1"),
       "summary.documents: 1, but the documents hold 2"},
      {"contradictory",
       std::regex_replace(text, std::regex("\"deviates\": false, \"reasons\": \\[\\]\\}\n  \\]"),
                          "\"deviates\": true, \"reasons\": []}\n  ]"),
       "documents[1].deviates: contradicts \"reasons\""},
  };
  for (const auto& baseline : broken) {
    ASSERT_NE(text, baseline.text) << baseline.name;
    const std::string path = root_ + baseline.name + ".json";
    test_files::write(path, baseline.text);
    const RunnerRun run = runner({"--profile", "rfc8259", "--profile", "strict",
                                  "--baseline", path, documents});
    EXPECT_EQ(2, run.status_) << baseline.name;
    EXPECT_THAT(run.err_, HasSubstr(path + ": not a conformance runner output: " +
                                      baseline.error))
        << baseline.name << ": " << run.err_;
  }
}

// Two files of one name from two directories: each is matched with its own
// record, whatever the order of the PATHs.
TEST_F(ResultsInputsTest, DocumentsOfOneNameAreMatchedByTheirPath) {
  const std::string a = corpus("a", {{"y_x.json", "[1]"}});
  const std::string b = corpus("b", {{"y_x.json", "[2]"}});
  const std::string base = root_ + "base.json";
  ASSERT_EQ(0, runner({"--profile", "rfc8259", "--json", base, a, b}).status_);
  // Only the file in b changes after the baseline is taken, and the trailing comma makes it
  // invalid. The next run also swaps the two directories, so neither the bare name nor the
  // position is enough to find the right record.
  test_files::write(b + "y_x.json", "[2,]");
  const RunnerRun run = runner({"--profile", "rfc8259", "--baseline", base, b, a});
  EXPECT_EQ(1, run.status_) << run.err_;
  EXPECT_THAT(run.out_, HasSubstr(root_ + "b/y_x.json rfc8259: accepted -> rejected\n"));
  EXPECT_THAT(run.out_, HasSubstr("1 document(s) changed, 0 added, 0 removed; 1 kind(s) added, "
                                 "0 gone\n"));
}

// Shards record what their run's documents were and the limits their
// outcomes depend on; a merge of shards of two runs names that difference,
// even for corpora of the same names and sizes apart by one byte.
TEST_F(ResultsInputsTest, ShardsOfDifferentRunsDoNotMerge) {
  const std::string one = corpus("one", {{"y_a.json", "[1]"}, {"y_b.json", "[2]"}});
  const std::string other = corpus("other", {{"y_c.json", "[1]"}, {"y_d.json", "[2]"}});
  const std::string changed = corpus("changed", {{"y_a.json", "[1]"}, {"y_b.json", "[3]"}});
  using Args = std::vector<std::string>;
  // Shard 0 runs with first and shard 1 with second. The message gives shard 1's value before
  // shard 0's: with --timeout 0.001 only on the second, it reads "0.001 s, not 5 s", where 5 is
  // the limit used when none is given.
  const struct {
    Args first;
    Args second;
    std::string difference;
  } rows[] = {
      {{one}, {other}, "inputs \""},
      {{"--generate", "6", "--seed", "1"}, {"--generate", "6", "--seed", "7"},
       "inputs \""},
      {{one}, {changed}, "inputs \""},
      {{changed}, {one}, "inputs \""},
      {{one}, {"--timeout", "0.001", one}, "timeout 0.001 s, not 5 s"},
      {{one}, {"--memory-limit", "16", one}, "memory limit 16 MiB, not 2048 MiB"},
      {{one}, {"--max-document-size", "2", one},
       "max document size 2 MiB, not 1024 MiB"},
  };
  for (const auto& row : rows) {
    // Labels a failing row; second must not be empty, since front() is called on it.
    const std::string what = row.second.front() + " " + row.difference;
    std::vector<std::string> merge = {"--merge"};
    for (std::size_t shard = 0; shard < 2; ++shard) {
      const std::string json = root_ + "shard" + std::to_string(shard) + ".json";
      Args args = {"--profile", "rfc8259", "--shard", std::to_string(shard) + "/2",
                   "--json", json};
      const Args& run = shard == 0 ? row.first : row.second;
      args.insert(args.end(), run.begin(), run.end());
      // Status 1 is let through because a tight limit may change outcomes, and such a shard still
      // has results to merge. Both file names are reused by every row, so a shard that wrote
      // nothing would leave the previous row's file to be merged.
      ASSERT_NE(2, runner(args).status_) << what;
      merge.push_back(json);
    }
    const RunnerRun run = runner(merge);
    EXPECT_EQ(2, run.status_) << what;
    EXPECT_THAT(run.err_, HasSubstr("shard1.json: not a shard of the same run as " + root_ +
                                      "shard0.json: " + row.difference))
        << what;
  }
}

// The lines of a report that tell of files found twice.
std::string duplicateNotes(const std::string& out) {
  std::string notes;
  std::size_t at = 0;
  while ((at = out.find("Note: ", at)) != std::string::npos) {
    const std::size_t end = out.find('\n', at);
    // The + 1 keeps the newline, so a caller can count the notes by counting line ends.
    const std::string line = out.substr(at, end - at + 1);
    if (line.find(" is the same file as ") != std::string::npos) notes += line;
    at = end;
  }
  return notes;
}

// A merge reports the files its shards found twice as the unsplit run does.
TEST_F(ResultsInputsTest, AMergeNotesTheFilesFoundTwiceAsTheUnsplitRun) {
  const std::string documents = corpus("c", {{"y_a.json", "[1]"}, {"y_b.json", "[2]"}});
  // The link's target is relative to the link's own folder. This is the first duplicate; the
  // second is y_b.json, found in the directory and named again as a PATH of its own.
  fs::create_symlink("y_a.json", documents + "y_link.json");
  const std::vector<std::string> run = {"--profile", "rfc8259", documents,
                                        documents + "y_b.json"};
  const RunnerRun whole = runner(run);
  ASSERT_EQ(0, whole.status_) << whole.err_;
  std::vector<std::string> merge = {"--merge"};
  for (const char* shard : {"0/2", "1/2"}) {
    // shard[0] is the digit before the slash, so "1/2" writes shard1.json.
    const std::string json = root_ + "shard" + shard[0] + ".json";
    std::vector<std::string> args = {"--shard", shard, "--json", json};
    args.insert(args.end(), run.begin(), run.end());
    ASSERT_EQ(0, runner(args).status_) << shard;
    merge.push_back(json);
  }
  const RunnerRun merged = runner(merge);
  EXPECT_EQ(0, merged.status_) << merged.err_;
  const std::string notes = duplicateNotes(whole.out_);
  // Without this count, the comparison below would also hold if both reports had no notes at all.
  EXPECT_EQ(2, std::count(notes.begin(), notes.end(), '\n')) << whole.out_;
  EXPECT_EQ(notes, duplicateNotes(merged.out_)) << merged.out_;
}

} // namespace
