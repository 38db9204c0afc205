// conformance_runner's comparing, reporting and splitting options through
// its command line: --baseline, --shard and the sharding variables,
// --merge, and the --junit and --html files of a real run, read by xmllint
// and by headless Chromium.
#include <gtest/gtest.h>
#include <json/version.h>
#include <simdjson.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/external_program.h"
#include "runner_process.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using runner_process::RunnerRun;

// The documents most tests run: four deviate, one has a hostile name and
// a text with a zero byte, invalid UTF-8 and markup characters.
const char kHostileFile[] = "n_<b>&amp;\xFF'\".json";
// This has to stay an array: kCorpus takes its length from sizeof less one for the terminator.
// Read as a C string it would end at the zero byte, after the two characters [ and ".
const char kHostileText[] = "[\"\0\", \"\xC3(\", \"<b>&amp;</b>\"]";
// The numbers the tests expect rest on this list: 7 documents, 4 deviations of 4 different kinds,
// and 28 JUnit test cases, which is 7 documents in 4 suites. Adding or changing an entry means
// going through those numbers again.
const std::vector<std::pair<std::string, std::string>> kCorpus = {
    {"fixture.json", "{"},
    {"i_string_invalid_utf8.json", "[\"\xFF\"]"},
    {"n_array_trailing_comma.json", "[1,]"},
    {"n_number_leading_zero.json", "[012]"},
    {"y_array.json", "[1, \"a\"]"},
    {"y_number_huge_exponent.json", "[1e400]"},
    {kHostileFile, std::string(kHostileText, sizeof kHostileText - 1)},
};
const char kVersion[] = JSONCPP_VERSION_STRING;

// Counts matches that do not overlap, since the search goes on after the whole of the last match:
// "aa" is found once in "aaa". `part` must not be empty, or the search would stay where it is and
// never end.
std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++found;
  return found;
}

// Lines that do not start with the progress line's "Checking ".
std::string withoutProgressLines(const std::string& report) {
  std::string kept;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    // From here `end` is one past the newline, so a kept line keeps its line break. A last line
    // without one runs to the end of the report.
    end = end == std::string::npos ? report.size() : end + 1;
    // The prefix holds no newline, so a line shorter than nine characters cannot match by running
    // on into the next one.
    if (report.compare(start, 9, "Checking ") != 0)
      kept.append(report, start, end - start);
    start = end;
  }
  return kept;
}

// Gives each test its own directory tree. What a test prepares for the runner to read can go in
// root_ or corpus_, and out_ is for what the runner writes; the tests that check for no output
// rely on out_ being empty until a run writes to it. File names are appended directly, so corpus_
// and out_ keep their trailing slash.
class RunnerReportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("runner_reports_");
    corpus_ = root_ + "corpus/";
    out_ = root_ + "out/";
    fs::create_directory(corpus_);
    fs::create_directory(out_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void addCorpus() {
    for (const auto& document : kCorpus)
      test_files::write(corpus_ + document.first, document.second);
  }

  // The runner, with the sharding variables of the environment removed and
  // the given NAME=VALUE ones set.
  RunnerRun runner(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}) {
    run_program::Options options = runner_process::options(args);
    options.set_ = environment;
    return run_program::run(options);
  }

  // Looks for an entry of whatever name in out_, so a test that expects false must keep its own
  // baselines, shard files and notes in root_.
  bool outputsWritten() const { return !fs::is_empty(out_); }

  std::string root_;
  std::string corpus_;
  std::string out_;  // where the tests' runs write their files
};

// ---------------------------------------------------------------------------
// --baseline

TEST_F(RunnerReportsTest, ARunComparedWithItselfHasNoChange) {
  addCorpus();
  // Status 1 comes from the four deviating documents. The second run has the same four and ends
  // with 0, because with --baseline the status tells of changes and not of deviations.
  ASSERT_EQ(1, runner({"--json", out_ + "base.json", corpus_}).status_);
  const RunnerRun again = runner({"--baseline", out_ + "base.json", corpus_});
  // Documents that deviate in both runs are no change.
  EXPECT_EQ(0, again.status_);
  EXPECT_EQ(std::string("Baseline: jsoncpp ") + kVersion +
                ", 7 documents; this run: jsoncpp " + kVersion +
                ", 7 documents\nNo change from the baseline\n",
            again.out_);
  EXPECT_EQ("", again.err_);
}

TEST_F(RunnerReportsTest, ChangedAddedAndRemovedDocumentsAreListedAlone) {
  addCorpus();
  ASSERT_EQ(1, runner({"--json", out_ + "base.json", corpus_}).status_);
  // The name still starts with n_ while the text is now valid, so this one edit turns a document
  // that conformed into one that deviates, and brings in a new kind.
  test_files::write(corpus_ + "n_array_trailing_comma.json", "[1]");
  // One document goes and one comes, so both totals in the heading stay at 7 and only the lines
  // below it can show the difference. The removed document conformed, hence "0 gone" for the
  // kinds.
  fs::remove(corpus_ + "y_array.json");
  test_files::write(corpus_ + "y_added.json", "[true]");

  const RunnerRun now = runner({"--baseline", out_ + "base.json", "--json",
                          out_ + "now.json", "--junit", out_ + "now.xml",
                          corpus_});
  EXPECT_EQ(1, now.status_) << now.err_;
  // Only the comparison: no progress lines, records or summary.
  EXPECT_EQ(std::string("Baseline: jsoncpp ") + kVersion +
                ", 7 documents; this run: jsoncpp " + kVersion +
                ", 7 documents\n"
                "\n"
                "n_array_trailing_comma.json rfc8259: rejected -> accepted\n"
                "    strict: rejected -> accepted\n"
                "    legacy: rejected -> accepted\n"
                "    round trip: not run -> same\n"
                "    reference: rejected -> accepted\n"
                "    values: not run -> same\n"
                "    now deviates\n"
                "y_added.json added\n"
                "y_array.json removed\n"
                "kind added: accepted: no rule broken\n"
                "\n"
                "1 document(s) changed, 1 added, 1 removed; 1 kind(s) added, 0 gone\n",
            now.out_);
  // The changed document no longer fits its name, as the reference says.
  EXPECT_EQ("conformance_runner: n_array_trailing_comma.json: named to be "
            "rejected, but the reference parser accepts it\n",
            now.err_);
  // The files hold this run's results.
  const std::string json = test_files::read(out_ + "now.json");
  // Finding the added document in this exact spelling also gives the next check its meaning: the
  // removed one is absent, and not merely written in another form.
  EXPECT_NE(std::string::npos, json.find("\"file\": \"y_added.json\""));
  EXPECT_EQ(std::string::npos, json.find("\"file\": \"y_array.json\""));
  EXPECT_NE(std::string::npos,
            test_files::read(out_ + "now.xml").find("name=\"y_added.json\""));
}

// ---------------------------------------------------------------------------
// Refused before anything runs: status 2, a message, nothing written.

TEST_F(RunnerReportsTest, RefusedBeforeTheRunWithNothingWritten) {
  addCorpus();
  // These inputs lie in root_ and not in out_, where they would count as written output.
  const std::string notes = root_ + "notes.txt";
  const std::string other = root_ + "other.json";
  const std::string whole = root_ + "whole.json";
  test_files::write(notes, "hello");
  test_files::write(other, R"({"format": "other", "version": 1})");
  // A complete result file that was not split, which the --merge rows need: one of them is refused
  // for just that reason. Status 1 is the corpus's usual four deviations.
  ASSERT_EQ(1, runner({"--json", whole, corpus_}).status_);

  // `message` is only a part of what standard error must hold. The "not JSON (" rows stop at the
  // bracket, so they do not depend on how the parser words its error.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string message;
  } rows[] = {
      {"baseline not JSON", {"--baseline", notes, corpus_}, {},
       "--baseline " + notes + ": not JSON ("},
      {"baseline of another format", {"--baseline", other, corpus_}, {},
       "--baseline " + other + ": not a conformance runner output: format: "
       "\"other\", not \"jsoncpp-conformance-results\""},
      {"baseline missing", {"--baseline", root_ + "none.json", corpus_}, {},
       "--baseline " + root_ + "none.json: cannot be read"},
      {"baseline a directory", {"--baseline", corpus_, corpus_}, {},
       ": is a directory"},
      {"JUnit file in a missing directory",
       {"--junit", root_ + "missing/r.xml", corpus_}, {},
       "cannot write " + root_ + "missing/r.xml"},
      {"HTML file a directory", {"--html", root_, corpus_}, {},
       "it is a directory"},
      {"two outputs one file", {"--html", out_ + "r.json", corpus_}, {},
       "--json and --html name the same file"},
      {"shard past the count", {"--shard", "3/3", corpus_}, {},
       "--shard 3/3: K must be below N (shards count from 0)"},
      {"shard variable alone", {corpus_}, {"GTEST_SHARD_INDEX=1"},
       "GTEST_SHARD_INDEX is set but GTEST_TOTAL_SHARDS is not"},
      {"status file unwritable", {corpus_},
       {"TEST_SHARD_STATUS_FILE=" + root_ + "missing/status"},
       "TEST_SHARD_STATUS_FILE=" + root_ + "missing/status: cannot be written"},
      {"merge without files", {"--merge"}, {},
       "--merge needs the shards' --json files"},
      {"merge with a profile", {"--merge", "--profile", "rfc8259", whole}, {},
       "--profile does not go with --merge"},
      {"merge of a whole run", {"--merge", whole}, {},
       whole + ": not a shard (the run was not split)"},
      {"merge of a file that is no output", {"--merge", notes}, {},
       "--merge " + notes + ": not JSON ("},
  };
  // Asking for all three outputs in each row shows that the refusal comes before a file is opened,
  // even where the fault lies in an option that has nothing to do with output.
  for (const auto& row : rows) {
    // Every output is asked for, each once: a row may name its own.
    std::vector<std::string> args;
    for (const char* output : {"json", "xml", "html"}) {
      // `output` is a char pointer, so it is compared with a std::string; == between two pointers
      // would compare addresses. "xml" becomes --junit, while "json" and "html" become --json and
      // --html.
      const std::string option = output == std::string("xml") ? "--junit"
                                                               : std::string("--") + output;
      // An option the row gives itself is left out here. In "two outputs one file" the row sends
      // --html to r.json and this loop adds --json with the same path, which makes the clash the
      // row is about.
      if (std::find(row.args.begin(), row.args.end(), option) == row.args.end())
        args.insert(args.end(), {option, out_ + "r." + output});
    }
    args.insert(args.end(), row.args.begin(), row.args.end());
    const RunnerRun run = runner(args, row.environment);
    // Status 2 means the runner refused or could not finish, as against 1 for a run that found
    // something.
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_EQ("", run.out_) << row.name;
    EXPECT_NE(std::string::npos, run.err_.find(row.message))
        << row.name << ": " << run.err_;
    // out_ is not emptied between rows, so once a row has left a file the rows after it fail here
    // too. The first row reported is the one to look at.
    EXPECT_FALSE(outputsWritten()) << row.name;
  }
}

// ---------------------------------------------------------------------------
// --shard, the sharding variables and --merge

class ShardMergeTest : public RunnerReportsTest,
                       public ::testing::WithParamInterface<int> {
protected:
  // The text report's summary line is the JUnit suites' and, in its parts,
  // the results page's headline; the JSON counts the same documents.
  void expectOneSummary(const std::string& report, const std::string& name) {
    // Finds the last line of a report that ends in a newline. The search starts before that final
    // newline, and the next line cuts it off: for "a\nbc\n" the start is 2 and the length 2,
    // giving "bc". A report of a single line gives npos + 1, which is 0. The report must hold at
    // least two characters.
    const std::size_t start = report.rfind('\n', report.size() - 2) + 1;
    const std::string line = report.substr(start, report.size() - start - 1);
    const std::string junit = test_files::read(out_ + name + ".xml");
    std::size_t suites = 0;
    for (std::size_t at = junit.find(line + "\n"); at != std::string::npos;
         at = junit.find(line + "\n", at + 1))
      ++suites;
    // Four, because each of the JUnit file's four suites repeats the line.
    EXPECT_EQ(4u, suites) << line;
    const std::size_t open = line.find(" (");
    ASSERT_NE(std::string::npos, open) << line;
    const std::string html = test_files::read(out_ + name + ".html");
    // Keeps what stands between the outer brackets: "0/1 documents conform (0 deviation(s), 1 text
    // change(s))" gives "0 deviation(s), 1 text change(s)". The brackets in "(s)" do not disturb
    // this, as no space comes before them.
    const std::string parts = line.substr(open + 2, line.size() - open - 3);
    std::size_t from = 0;
    // The starting value of `comma` only lets the loop begin. On the last part find gives npos,
    // substr then stops at the end of the text, and the condition ends the loop before the wrapped
    // value of `from` is used.
    for (std::size_t comma = 0; comma != std::string::npos; from = comma + 2) {
      comma = parts.find(", ", from);
      const std::string part = parts.substr(from, comma - from);
      EXPECT_NE(std::string::npos,
                html.find("<span class=\"bad\">" + part + "</span>"))
          << part;
    }
    // The parser owns the memory that `results` refers to, so it has to live as long as the
    // element does.
    simdjson::dom::parser parser;
    const simdjson::dom::element results = parser.load(out_ + name + ".json").value();
    const std::string deviations =
        std::to_string(results["summary"]["deviations"].get_uint64().value());
    // The opening bracket is part of the search so that a count of 4 is not found inside 14.
    EXPECT_NE(std::string::npos, line.find("(" + deviations + " deviation(s)")) << line;
  }
};

// A directory and then a file whose name sorts first: run order is not
// name order, and the merge must keep run order.
TEST_P(ShardMergeTest, ShardsMergedEqualTheUnsplitRun) {
  const int count = GetParam();
  addCorpus();
  const std::string last = root_ + "a_last.json";
  test_files::write(last, "[2]");
  // The unsplit run is the yardstick: the merged reports are compared with its files byte for
  // byte, and the merged text with its output less the progress lines.
  const RunnerRun whole = runner({"--json", out_ + "whole.json", "--junit",
                            out_ + "whole.xml", "--html", out_ + "whole.html",
                            corpus_, last});
  ASSERT_EQ(1, whole.status_) << whole.err_;

  std::vector<std::string> merge = {"--merge"};
  // The shards run from last to first, so --merge gets their files in reverse and must put the
  // documents in order by what the files say, not by their place on the command line.
  for (int k = count - 1; k >= 0; --k) {
    const std::string shard = std::to_string(k) + "/" + std::to_string(count);
    const std::string json = out_ + "shard" + std::to_string(k) + ".json";
    const RunnerRun run = runner({"--shard", shard, "--json", json, corpus_, last});
    // A shard ends with 0 or 1 depending on whether a deviating document fell to it. With 10
    // shards and 8 documents at least two shards have no document at all, and they must still
    // write a file that --merge takes.
    EXPECT_LT(run.status_, 2) << shard << ": " << run.err_;
    merge.push_back(json);
  }
  merge.insert(merge.end(), {"--json", out_ + "merged.json", "--junit",
                             out_ + "merged.xml", "--html",
                             out_ + "merged.html"});
  const RunnerRun merged = runner(merge);
  EXPECT_EQ(whole.status_, merged.status_) << merged.err_;
  // A merge runs no document and so prints no progress lines; apart from those the two reports
  // must be equal.
  EXPECT_EQ(withoutProgressLines(whole.out_), merged.out_);
  for (const char* extension : {".json", ".xml", ".html"})
    EXPECT_EQ(test_files::read(out_ + "whole" + extension),
              test_files::read(out_ + "merged" + extension))
        << extension;
  expectOneSummary(merged.out_, "merged");

  // A shard's output says which share it holds, as json_report.h has it.
  simdjson::dom::parser parser;
  const simdjson::dom::element shard1 =
      parser.load(out_ + "shard1.json").value();
  // Minified so that the check does not depend on the file's spacing. Position 0 makes it a
  // comparison of the beginning only, as the description of the inputs goes on after it.
  const std::string shardText = simdjson::minify(shard1["shard"]);
  EXPECT_EQ(0u, shardText.find("{\"index\":1,\"count\":" + std::to_string(count) +
                                 ",\"documents\":8,\"inputs\":\"files: 8 documents, "))
      << shardText;
  // The 8 above counts the whole run, while the shard holds only the documents whose index leaves
  // its own number when divided by the shard count: with three shards, shard 1 has 1, 4 and 7.
  for (simdjson::dom::object document : shard1["documents"].get_array())
    EXPECT_EQ(1u, document["index"].get_uint64().value() % count);

  // The merge compared with the unsplit run: nothing changed.
  merge.push_back("--baseline");
  // `merge` still carries its output options, so this writes the merged files once more. The
  // result is 0 although documents deviate, since only a change from the baseline counts here.
  merge.push_back(out_ + "whole.json");
  const RunnerRun compared = runner(merge);
  EXPECT_EQ(0, compared.status_) << compared.err_;
  EXPECT_EQ(std::string("Baseline: jsoncpp ") + kVersion +
                ", 8 documents; this run: jsoncpp " + kVersion +
                ", 8 documents\nNo change from the baseline\n",
            compared.out_);
}

// Three shards, and more shards than documents (some shards empty).
INSTANTIATE_TEST_SUITE_P(Counts, ShardMergeTest, ::testing::Values(3, 10),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names; they come out as 3Shards and 10Shards.
                           return std::to_string(info.param) + "Shards";
                         });

// --known and --records apply to merged results as they do to a run; a
// --known file that cannot be read is refused.
TEST_F(RunnerReportsTest, MergeAppliesKnownAndRecords) {
  addCorpus();
  const std::string known = root_ + "known.txt";
  // Writing the list of known kinds does not excuse them in the same run, so the status is still
  // 1.
  ASSERT_EQ(1, runner({"--write-known", known, corpus_}).status_);
  std::vector<std::string> merge = {"--merge"};
  for (const char* k : {"0/2", "1/2"}) {
    // The first character of "0/2" names the file shard0.json. The path pushed here is read back
    // with merge.back(), so the shard writes exactly the file that the merge will read.
    merge.push_back(out_ + "shard" + std::string(1, k[0]) + ".json");
    ASSERT_LT(runner({"--shard", k, "--json", merge.back(), corpus_}).status_, 2);
  }
  merge.insert(merge.end(), {"--known", known, "--records", "none"});
  const RunnerRun whole = runner({"--known", known, "--records", "none", corpus_});
  // Each kind in the corpus is in the list just written, so the gate lets the run pass; the merge
  // has to come to the same result.
  ASSERT_EQ(0, whole.status_) << whole.err_;
  // These two arguments go on last so that they can be cut off again below, before an argument is
  // replaced by its position.
  merge.insert(merge.end(), {"--json", out_ + "merged.json"});
  const RunnerRun merged = runner(merge);
  EXPECT_EQ(0, merged.status_) << merged.err_;
  EXPECT_EQ(withoutProgressLines(whole.out_), merged.out_);
  // The merged kinds are marked as the run's are.
  simdjson::dom::parser parser;
  const simdjson::dom::element results = parser.load(out_ + "merged.json");
  EXPECT_TRUE(bool(results["known_gate"]));
  std::size_t marked = 0;
  for (simdjson::dom::object kind : results["kinds"].get_array())
    marked += bool(kind["known"]);
  // One mark for each of the corpus's four kinds, all of them in the known file.
  EXPECT_EQ(4u, marked);
  merge.resize(merge.size() - 2);

  // With --json and its value gone, the list ends in --known, its file, --records, none. The file
  // is therefore third from the end: entry 4 of 7, counted from 0.
  merge[merge.size() - 3] = root_ + "missing.txt";
  const RunnerRun refused = runner(merge);
  EXPECT_EQ(2, refused.status_);
  EXPECT_EQ("", refused.out_);
  EXPECT_NE(std::string::npos,
            refused.err_.find("--known " + root_ + "missing.txt: cannot be read"))
      << refused.err_;
}

// Standard output a pipe whose reader is gone: a merge, like a run, still
// writes its report files and ends with status 2 saying why.
TEST_F(RunnerReportsTest, ReportsAreWrittenWhenStandardOutputIsAClosedPipe) {
  addCorpus();
  std::vector<std::string> merge = {"--merge"};
  for (const char* k : {"0/2", "1/2"}) {
    // Kept in root_ because the loop below deletes out_ after its first pass, and the merge in the
    // second pass still has to read these files.
    merge.push_back(root_ + "shard" + std::string(1, k[0]) + ".json");
    ASSERT_LT(runner({"--shard", k, "--json", merge.back(), corpus_}).status_, 2);
  }
  const std::vector<std::string> reports = {"--json", out_ + "r.json", "--html",
                                            out_ + "r.html"};
  std::vector<std::string> run = reports;
  run.push_back(corpus_);
  merge.insert(merge.end(), reports.begin(), reports.end());
  for (const std::vector<std::string>& args : {run, merge}) {
    // Tells the two passes apart in a failure message: the plain run ends in the corpus directory,
    // the merge in the path of r.html.
    SCOPED_TRACE(args.back());
    int ends[2];
    ASSERT_EQ(0, pipe(ends));
    // With the read end closed before the runner starts, its writes to standard output fail at
    // once, whatever their size. An open read end would let a short report disappear into the
    // pipe's buffer without an error.
    close(ends[0]);
    // The fixture's runner() offers no way to choose standard output, so the options are built and
    // changed here.
    run_program::Options options = runner_process::options(args);
    options.stdout_ = run_program::Output::Descriptor;
    options.stdoutFd_ = ends[1];
    const RunnerRun ended = run_program::run(options);
    close(ends[1]);
    // Writing to a pipe without a reader raises SIGPIPE, which by default kills the process. The
    // signal is printed so that such a death is not mistaken for a wrong exit status.
    EXPECT_EQ(2, ended.status_) << "signal " << ended.signal_;
    EXPECT_NE(std::string::npos,
              ended.err_.find("cannot write the report on standard output"))
        << ended.err_;
    EXPECT_TRUE(fs::exists(out_ + "r.json"));
    EXPECT_TRUE(fs::exists(out_ + "r.html"));
    // Empties the directory so that the merge cannot pass on the files that the run before it
    // left.
    fs::remove_all(out_);
    fs::create_directory(out_);
  }
}

TEST_F(RunnerReportsTest, MergeRefusesShardsThatAreNotTheWholeRun) {
  addCorpus();
  std::vector<std::string> shard;
  // The first three make up a complete split. The fourth, shard3.json, is a shard of a different
  // split of the same corpus.
  for (const char* k : {"0/3", "1/3", "2/3", "0/2"}) {
    // The size before the push numbers the file, so shard[i] is always shard<i>.json. They lie in
    // root_ to keep out_ empty for the check at the end.
    shard.push_back(root_ + "shard" + std::to_string(shard.size()) + ".json");
    ASSERT_LT(runner({"--shard", k, "--json", shard.back(), corpus_}).status_, 2);
  }
  // In the last two rows the complete split is present, so the extra file alone is the cause of
  // the refusal.
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::string message;
  } rows[] = {
      {"missing", {shard[0], shard[2]}, "shard 1/3 missing"},
      {"given twice", {shard[0], shard[1], shard[2], shard[1]},
       "shard 1/3 given twice: " + shard[1] + " and " + shard[1]},
      {"of two splits", {shard[0], shard[1], shard[2], shard[3]},
       shard[3] + ": not a shard of the same run as " + shard[0] +
           ": a split into 2 shards, not 3"},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = {"--merge", "--json", out_ + "r.json",
                                     "--html", out_ + "r.html"};
    args.insert(args.end(), row.files.begin(), row.files.end());
    const RunnerRun run = runner(args);
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_EQ("", run.out_) << row.name;
    // The whole of standard error is compared, so the runner must give this one reason and nothing
    // more.
    EXPECT_EQ("conformance_runner: " + row.message + "\n", run.err_) << row.name;
    EXPECT_FALSE(outputsWritten()) << row.name;
  }
}

TEST_F(RunnerReportsTest, ShardingVariablesChooseTheShardAfterTheCommandLine) {
  addCorpus();
  const std::string expected = out_ + "expected.json";
  // The share chosen by --shard serves as the expected result for each row. Status 1 also shows
  // that it holds a deviating document and is not an empty share.
  ASSERT_EQ(1, runner({"--shard", "1/3", "--json", expected, corpus_}).status_);
  const std::string status = root_ + "shard_status";
  // All three rows must select shard 1 of 3. In the last one the environment says shard 0, so the
  // files would differ if the variables won over the command line.
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> args;
  } rows[] = {
      {"GoogleTest", {"GTEST_SHARD_INDEX=1", "GTEST_TOTAL_SHARDS=3"}, {}},
      {"Bazel",
       {"TEST_SHARD_INDEX=1", "TEST_TOTAL_SHARDS=3",
        "TEST_SHARD_STATUS_FILE=" + status},
       {}},
      {"command line first", {"GTEST_SHARD_INDEX=0", "GTEST_TOTAL_SHARDS=3"},
       {"--shard", "1/3"}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> args = row.args;
    args.insert(args.end(), {"--json", out_ + "r.json", corpus_});
    const RunnerRun run = runner(args, row.environment);
    EXPECT_LT(run.status_, 2) << row.name << ": " << run.err_;
    // Comparing the whole file covers the shard's own description as well as its documents, so a
    // share chosen through the environment is recorded just like one chosen by option.
    EXPECT_EQ(test_files::read(expected), test_files::read(out_ + "r.json"))
        << row.name;
  }
  // Bazel learns from the status file that the program shards.
  EXPECT_TRUE(fs::exists(status));
}

// ---------------------------------------------------------------------------
// --junit and --html of a real run, read by the programs that read them.

// The record of `file` in the text report, as the runner printed it.
std::string recordOf(const std::string& report, const std::string& file) {
  const std::string heading = "* Detail of " + file + " deviation:\n";
  const std::size_t start = report.find(heading);
  // Returns a readable text instead of an empty string, so that a failed comparison says which
  // record was not there.
  if (start == std::string::npos)
    return "(no record of " + file + ")";
  // A record ends at the newline before whatever follows: the next record, else the table of
  // kinds, else the summary line. The pattern begins with a newline, so it cannot match the
  // record's own heading at `start`.
  std::size_t end = report.find("\n* Detail of ", start);
  if (end == std::string::npos) end = report.find("\nDeviation kinds (", start);
  if (end == std::string::npos)
    end = report.rfind('\n', report.size() - 2);
  // The closing newline is included, as the JUnit file holds it too.
  return report.substr(start, end + 1 - start);
}

// The escaped name, as every report shows it.
const char kHostileName[] = "n_<b>&amp;\\xFF'\".json";

TEST_F(RunnerReportsTest, JUnitOfARunIsValidAndHoldsTheRecords) {
  if (std::string(XMLLINT_EXECUTABLE).empty())
    GTEST_SKIP() << "xmllint not found (Debian package libxml2-utils)";
  addCorpus();
  const std::string xml = out_ + "results.xml";
  const RunnerRun run = runner({"--junit", xml, corpus_});
  ASSERT_EQ(1, run.status_) << run.err_;

  // Built from empty options and not through runner_process, because the program started here is
  // xmllint. --noout keeps it from printing the document, which leaves only its messages to show
  // on failure.
  run_program::Options validation;
  validation.argv_ = {XMLLINT_EXECUTABLE, "--noout", "--schema",
                      std::string(REPORTS_TEST_DATA) + "/junit.xsd", xml};
  const run_program::Result checked = run_program::run(validation);
  EXPECT_EQ(0, checked.status_) << checked.out_ << checked.err_;
  const auto query = [&](const std::string& expression) {
    int status = 0;
    const std::string value =
        external_program::xpath(XMLLINT_EXECUTABLE, xml, expression, false, status);
    EXPECT_EQ(0, status) << expression;
    return value;
  };
  EXPECT_EQ("4", query("count(//testsuite)"));
  // Each of the 7 documents is a test case in each of the 4 suites. The failures below are 4 and
  // not 16: a deviating document fails once, not once for each suite.
  EXPECT_EQ("28", query("count(//testcase)"));
  EXPECT_EQ("4", query("string(/testsuites/@failures)"));
  // The hostile document: its escaped name, and the record as the failure.
  const std::string hostile =
      "//testsuite[@name='rfc8259']/testcase[@name=" +
      std::string("concat('n_<b>&amp;\\xFF', \"'\", '\".json')") + "]";
  // The name holds both kinds of quote, and an XPath 1.0 literal cannot escape either, so the
  // expression joins it from pieces with concat. The message checked next contains line breaks; an
  // XML parser turns raw ones in an attribute into spaces, so they arrive intact only if the
  // runner wrote them as character references.
  EXPECT_EQ("1", query("count(" + hostile + ")"));
  // The message starts with the document's kind, then its record.
  EXPECT_EQ("accepted: string: unescaped control character + writer: string: "
            "invalid UTF-8 rewritten\n" + recordOf(run.out_, kHostileName),
            query("string(" + hostile + "/failure/@message)"));
  EXPECT_EQ(recordOf(run.out_, "n_number_leading_zero.json"),
            query("string(//testsuite[@name='rfc8259']/testcase["
                  "@name='n_number_leading_zero.json']/failure)"));
}

// The kind lines of a --write-known file, and the file of the lines chosen.
std::vector<std::string> kindLines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Lines come back without their newline, and a last line that lacks one is not returned.
  for (std::size_t end; (end = file.find('\n', start)) != std::string::npos;
       start = end + 1)
    if (file[start] != '#') lines.push_back(file.substr(start, end - start));
  return lines;
}

// Every report of a run gated by --known says which kinds are known: the
// JSON marks each, the page's kinds table shows them apart, and the JUnit
// file fails only the documents of new kinds, as the gate does.
TEST_F(RunnerReportsTest, KnownKindsAreMarkedInEveryReport) {
  if (std::string(XMLLINT_EXECUTABLE).empty())
    GTEST_SKIP() << "xmllint not found (Debian package libxml2-utils)";
  addCorpus();
  const std::string all = root_ + "all.txt";
  ASSERT_EQ(1, runner({"--write-known", all, corpus_}).status_);
  // The first kind (of i_string_invalid_utf8.json) is left new.
  const std::vector<std::string> lines = kindLines(test_files::read(all));
  ASSERT_EQ(4u, lines.size());
  std::string someText;
  // Starting at 1 leaves the first kind out of the known file. The newline that kindLines took off
  // is put back.
  for (std::size_t i = 1; i < lines.size(); ++i) someText += lines[i] + "\n";
  const std::string some = root_ + "some.txt";
  test_files::write(some, someText);
  const std::string json = out_ + "results.json";
  const std::string xml = out_ + "results.xml";
  const std::string page = out_ + "results.html";
  const RunnerRun gated = runner(
      {"--known", some, "--json", json, "--junit", xml, "--html", page, corpus_});
  // One new kind is enough for status 1, even with the other three known.
  EXPECT_EQ(1, gated.status_) << gated.err_;

  simdjson::dom::parser parser;
  const simdjson::dom::element results = parser.load(json);
  EXPECT_TRUE(bool(results["known_gate"]));
  std::vector<std::string> kinds;
  for (simdjson::dom::object kind : results["kinds"].get_array()) {
    kinds.push_back(std::string(std::string_view(kind["kind"])));
    // The kind was pushed just before, so the size is 1 for the first kind and only that one must
    // be unmarked. This needs the JSON to list the kinds in the order of the --write-known file.
    EXPECT_EQ(kinds.size() > 1, bool(kind["known"])) << kinds.back();
  }
  ASSERT_EQ(4u, kinds.size());

  const std::string html = test_files::read(page);
  EXPECT_NE(std::string::npos, html.find("<th>Reproducer</th><th>Gate</th>"));
  EXPECT_EQ(1u, countOf(html, "<tr class=\"new\">"));
  EXPECT_EQ(3u, countOf(html, "<tr class=\"known\">"));

  run_program::Options validation;
  validation.argv_ = {XMLLINT_EXECUTABLE, "--noout", "--schema",
                      std::string(REPORTS_TEST_DATA) + "/junit.xsd", xml};
  const run_program::Result checked = run_program::run(validation);
  EXPECT_EQ(0, checked.status_) << checked.out_ << checked.err_;
  const auto query = [](const std::string& file, const std::string& expression) {
    int status = 0;
    return external_program::xpath(XMLLINT_EXECUTABLE, file, expression, false, status);
  };
  // A known deviation turns from a failure into a skipped test case, so the four deviations are
  // now one failure and three skipped.
  EXPECT_EQ("1", query(xml, "count(//failure)"));
  EXPECT_EQ("1", query(xml, "count(//testcase[@name='i_string_invalid_utf8.json']/failure)"));
  EXPECT_EQ("3", query(xml, "count(//skipped[starts-with(@message, 'known deviation: ')])"));
  // Kinds come in the order of the documents that first show them: the invalid UTF-8 string, the
  // hostile name ('<' sorts before letters), then the leading zero, which is therefore kinds[2].
  EXPECT_EQ("known deviation: " + kinds[2] + " (1 document(s), first n_number_leading_zero.json)",
            query(xml, "string(//testcase[@name='n_number_leading_zero.json']/skipped/@message)"));
  // The totals stand on the root as well as on the suite and must agree with the elements counted
  // above.
  for (const char* at : {"/testsuites", "//testsuite[@name='rfc8259']"}) {
    EXPECT_EQ("1", query(xml, "string(" + std::string(at) + "/@failures)")) << at;
    EXPECT_EQ("3", query(xml, "string(" + std::string(at) + "/@skipped)")) << at;
  }

  // Every kind known: the gate passes, and so does the JUnit file.
  const RunnerRun passed = runner({"--known", all, "--junit", xml, corpus_});
  EXPECT_EQ(0, passed.status_) << passed.err_;
  EXPECT_EQ("0", query(xml, "count(//failure)"));
  EXPECT_EQ("0", query(xml, "string(/testsuites/@failures)"));
  EXPECT_EQ("4", query(xml, "string(/testsuites/@skipped)"));
}

TEST_F(RunnerReportsTest, HtmlOfARunInABrowser) {
  if (std::string(CHROMIUM_EXECUTABLE).empty())
    GTEST_SKIP() << "Chromium not found (Debian package chromium)";
  if (std::string(XMLLINT_EXECUTABLE).empty())
    GTEST_SKIP() << "xmllint not found (Debian package libxml2-utils)";
  addCorpus();
  const std::string page = out_ + "results.html";
  ASSERT_EQ(1, runner({"--html", page, corpus_}).status_);
  const std::string dom = root_ + "dom.html";
  ASSERT_EQ(0, external_program::dumpDom(CHROMIUM_EXECUTABLE, page, dom,
                                         root_ + "chromium.log"))
      << test_files::read(root_ + "chromium.log");
  const auto query = [&](const std::string& expression) {
    int status = 0;
    const std::string value =
        external_program::xpath(XMLLINT_EXECUTABLE, dom, expression, true, status);
    EXPECT_EQ(0, status) << expression;
    return value;
  };
  const std::string doc = "//tr[contains(concat(' ', @class, ' '), ' doc ')]";
  EXPECT_EQ("7", query("count(" + doc + ")"));
  EXPECT_EQ("4", query("count(" + doc + "[contains(@class, 'deviating')])"));
  // Deviations first, by name; the hostile one's name and text stay text.
  EXPECT_EQ(kHostileName, query("string((" + doc + ")[2]/th)"));
  EXPECT_EQ("[\"\\x00\", \"\\xC3(\", \"<b>&amp;</b>\"]",
            query("string((" + doc + ")[2]/td[@class='text'])"));
  EXPECT_EQ("0", query("count(//b)"));
  // The results' rows, not the parser matrix's.
  EXPECT_EQ("cell accepted deviates",
            query("string(" + doc + "[th='n_number_leading_zero.json']/td[2]/@class)"));
  EXPECT_EQ("cell rejected",
            query("string(" + doc + "[th='n_array_trailing_comma.json']/td[2]/@class)"));
}

TEST_F(RunnerReportsTest, HelpNamesTheOptionsAndVariables) {
  const RunnerRun run = runner({"--help"});
  EXPECT_EQ(0, run.status_);
  for (const char* name : {"--baseline", "--junit", "--html", "--shard",
                           "--merge", "GTEST_SHARD_INDEX", "TEST_TOTAL_SHARDS",
                           "TEST_SHARD_STATUS_FILE"})
    EXPECT_NE(std::string::npos, run.out_.find(name)) << name;
}

} // namespace
