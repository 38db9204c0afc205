// Reading a --json output back: every field of the format, the defaults of
// optional ones, and a clear refusal of anything else.
#include "reports/results_reader.h"
#include "reports/json_report.h"
#include "model/verdict.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "reports/results_fixture.h"

using conformance::parseResults;
using conformance::readResultsFile;
using conformance::RunResults;

namespace {

// A complete output: escaped bytes in "file", "head" and the round trip,
// settings whose order must be kept, a shard.
const char kFullOutput[] = R"({
  "format": "jsoncpp-conformance-results", "version": 2,
  "library": "1.9.5",
  "profiles": ["rfc8259", "strict"],
  "settings": {"stackLimit": "2000", "allowComments": "true"},
  "locale": "de_DE.UTF-8",
  "shard": {"index": 1, "count": 3, "documents": 7},
  "documents": [
    {"file": "n_\\xFFzero\\\\.json", "index": 4, "expected": "reject",
     "size": 3, "head": "[\\x00]",
     "outcomes": {"rfc8259": {"outcome": "accepted", "detail": ""},
                  "strict": {"outcome": "threw", "detail": "std::exception: \u00e9"}},
     "roundtrip": {"outcome": "changed", "styled": "[\\n\\t0\\n]",
                   "compact": "[0]", "detail": "reads back as 0"},
     "reference": {"outcome": "rejected", "detail": "TAPE_ERROR"},
     "values": {"outcome": "differ", "path": "/0", "library": "1",
                "reference": "0"},
     "text": {"outcome": "changed", "written": "[0]"},
     "deviates": true, "reasons": ["accepted, must be rejected"]},
    {"file": "y_a.json", "index": 1, "expected": "accept",
     "outcomes": {"rfc8259": {"outcome": "timed_out"},
                  "strict": {"outcome": "rejected"}}, "deviates": true}
  ],
  "summary": {"documents": 2, "deviations": 2, "text_changed": 1}
})";

TEST(ResultsReaderTest, ReadsEveryFieldOfTheFormat) {
  RunResults results;
  std::string error;
  ASSERT_TRUE(parseResults(kFullOutput, results, error)) << error;
  // Order is part of what is compared: stackLimit stays before allowComments, and the document
  // with index 4 stays before the one with index 1, as in the input. The second document leaves
  // out size, head and the four checks after its outcomes, so its lines show size 0, an empty head
  // and not_run.
  EXPECT_EQ("library 1.9.5\n"
            "profiles rfc8259 strict\n"
            "settings stackLimit=2000 allowComments=true\n"
            "locale de_DE.UTF-8\n"
            "shard 1/3 of 7\n"
            "document n_\\xFFzero\\\\.json index 4 expected reject size 3 "
            "head [\\x00] deviates 1\n"
            "  rfc8259 accepted \n"
            "  strict threw std::exception: \\xC3\\xA9\n"
            "  roundtrip changed [\\n\\t0\\n] | [0] | reads back as 0\n"
            "  reference rejected TAPE_ERROR\n"
            "  values differ /0 | 1 | 0\n"
            "  text changed [0]\n"
            // The reasons are the judge's, made from the outcomes read.
            "  reason accepted a document RFC 8259 forbids\n"
            "  reason the writer changed the value\n"
            "  reason the value at /0 differs from the reference's\n"
            "  reason the compact writer did not print the r_ text back\n"
            "document y_a.json index 1 expected accept size 0 head  "
            "deviates 1\n"
            "  rfc8259 timed_out \n"
            "  strict rejected \n"
            "  roundtrip not_run  |  | \n"
            "  reference not_run \n"
            "  values not_run  |  | \n"
            "  text not_run \n"
            "  reason ran past the time limit under rfc8259\n",
            fixture::dump(results));
}

// The smallest input the reader takes: no settings, locale, shard or index, and documents with
// nothing beyond file, expected, outcomes and deviates. "either" allows both outcomes, so one
// accepted and one rejected document can both carry "deviates": false and get no reason line.
TEST(ResultsReaderTest, OptionalFieldsTakeTheirDefaults) {
  RunResults results;
  std::string error;
  ASSERT_TRUE(parseResults(R"({"format": "jsoncpp-conformance-results",
      "version": 2, "library": "1.9.4", "profiles": ["default"],
      "documents": [
        {"file": "a.json", "expected": "either",
         "outcomes": {"default": {"outcome": "accepted"}}, "deviates": false},
        {"file": "b.json", "expected": "either",
         "outcomes": {"default": {"outcome": "rejected"}}, "deviates": false}]})",
                           results, error))
      << error;
  // This has to stop the test on failure: without a second document the find below would return
  // npos, and substr throws std::out_of_range for that position.
  ASSERT_EQ(2u, results.documents_.size());
  // Not sharded: a document's index is its place in the array.
  EXPECT_EQ("document b.json index 1 expected either size 0 head  deviates 0\n"
            "  default rejected \n"
            "  roundtrip not_run  |  | \n"
            "  reference not_run \n"
            "  values not_run  |  | \n"
            "  text not_run \n",
            fixture::dump(results).substr(fixture::dump(results).find("document b")));
  // With the documents gone the dump holds the run's own lines alone, so the defaults of settings,
  // locale and shard can be compared whole.
  results.documents_.clear();
  EXPECT_EQ("library 1.9.4\nprofiles default\nsettings\nlocale C\n"
            "shard 0/0 of 0\n",
            fixture::dump(results));
}

// A runner output with `documents` as its list, for the cases below.
std::string output(const std::string& documents,
                   const std::string& more = "") {
  // `documents` is the inside of the array, so "" gives a valid run without documents. `more` is
  // spliced in before "documents" and must end with a comma, as in "judged": "strict", or the text
  // stops being JSON and the row would fail for the wrong reason.
  return R"({"format": "jsoncpp-conformance-results", "version": 2,
             "library": "1.9.5", "profiles": ["rfc8259"], )" +
         more + R"("documents": [)" + documents + "]}";
}

// A valid document for the one profile that output() declares: a y_ file that was accepted, which
// agrees with "deviates": false. A row adds its one bad field through `fields`, given without a
// leading comma. No index is set, which is what the shard row at the end of the table relies on.
std::string document(const std::string& fields) {
  return R"({"file": "y_a.json", "expected": "accept", "deviates": false,
             "outcomes": {"rfc8259": {"outcome": "accepted"}})" +
         (fields.empty() ? "" : ", " + fields) + "}";
}

TEST(ResultsReaderTest, RefusesWhatIsNotARunnerOutput) {
  const std::string notOutput = "not a conformance runner output: ";
  const struct {
    std::string text;
    std::string error;
  } rows[] = {
      {"", "not JSON (Empty: no JSON found)"},
      {"{\"format\": ", "not JSON (The JSON document has an improper "
                        "structure: missing or superfluous commas, braces, "
                        "missing keys, etc.)"},
      {"{\"file\": \"\xFF\"}", "not JSON (The input is not valid UTF-8)"},
      {"[1, 2]", notOutput + "not a JSON object"},
      {"{\"library\": \"1.9.5\"}", notOutput + "format: missing"},
      {R"({"format": "other-tool", "version": 1})",
       notOutput + "format: \"other-tool\", not \"jsoncpp-conformance-results\""},
      {R"({"format": "jsoncpp-conformance-results", "version": 1})",
       notOutput + "version: 1, this program reads versions 2 and 3"},
      {R"({"format": "jsoncpp-conformance-results", "version": "1"})",
       notOutput + "version: not a non-negative integer"},
      {R"({"format": "jsoncpp-conformance-results", "version": 2,
           "profiles": [], "documents": []})",
       notOutput + "library: missing"},
      {R"({"format": "jsoncpp-conformance-results", "version": 2,
           "library": "1.9.5", "profiles": ["rfc8259", 2], "documents": []})",
       notOutput + "profiles[1]: not a string"},
      {output("", R"("judged": "lenient", )"),
       notOutput + "judged: unknown profile \"lenient\""},
      {output("", R"("judged": "strict", )"),
       notOutput + "judged: strict, not one of the run's \"profiles\""},
      {output("", R"("settings": {"stackLimit": 1000}, )"),
       notOutput + "settings.stackLimit: not a string"},
      {output("", R"("shard": {"index": 3, "count": 3, "documents": 9}, )"),
       notOutput + "shard.index: not below \"count\""},
      {R"({"format": "jsoncpp-conformance-results", "version": 2,
           "library": "1.9.5", "profiles": [], "documents": 3})",
       notOutput + "documents: not an array"},
      {output("[]"), notOutput + "documents[0]: not an object"},
      {output(R"({"expected": "accept", "outcomes": {}, "deviates": false})"),
       notOutput + "documents[0].file: missing"},
      {output(R"({"file": "a\\q", "expected": "accept", "outcomes": {},
                  "deviates": false})"),
       notOutput + "documents[0].file: not in the escaped form of the report"},
      {output(R"({"file": "a\u0001", "expected": "accept", "outcomes": {},
                  "deviates": false})"),
       notOutput + "documents[0].file: not in the escaped form of the report"},
      {output(R"({"file": "a", "expected": "maybe", "outcomes": {},
                  "deviates": false})"),
       notOutput + "documents[0].expected: unknown name \"maybe\""},
      {output(document("") + "," +
              R"({"file": "a", "expected": "accept", "outcomes": {},
                  "deviates": "yes"})"),
       notOutput + "documents[1].deviates: not true or false"},
      {output(R"({"file": "a", "expected": "accept", "deviates": false,
                  "outcomes": {"legacy": {"outcome": "accepted"}}})"),
       notOutput + "documents[0].outcomes.legacy: not one of the run's "
                   "\"profiles\""},
      {output(R"({"file": "a", "expected": "accept", "deviates": false,
                  "outcomes": {"rfc8259": {"outcome": "accepted"},
                               "rfc8259": {"outcome": "rejected"}}})"),
       notOutput + "documents[0].outcomes.rfc8259: given twice"},
      {output(R"({"file": "a", "expected": "accept", "deviates": false,
                  "outcomes": {"rfc8259": {"outcome": "exploded"}}})"),
       notOutput + "documents[0].outcomes.rfc8259.outcome: unknown name "
                   "\"exploded\""},
      {output(R"({"file": "a", "expected": "accept", "deviates": false,
                  "outcomes": {"rfc8259": {"detail": ""}}})"),
       notOutput + "documents[0].outcomes.rfc8259.outcome: missing"},
      {output(document(R"("size": -1)")),
       notOutput + "documents[0].size: not a non-negative integer"},
      {output(document(R"("reasons": ["a", null])")),
       notOutput + "documents[0].reasons[1]: not a string"},
      {output(document(R"("roundtrip": {"outcome": "lost"})")),
       notOutput + "documents[0].roundtrip.outcome: unknown name \"lost\""},
      {output(document(R"("values": {"outcome": "differ", "path": 3})")),
       notOutput + "documents[0].values.path: not a string"},
      {output(document(R"("text": [])")),
       notOutput + "documents[0].text: not an object"},
      {output("", R"("duplicates": {}, )"),
       notOutput + "duplicates: not an array"},
      {output("", R"("duplicates": [{"path": "b/y_a.json"}], )"),
       notOutput + "duplicates[0].same_as: missing"},
      // A shard's documents must say where they stand in the unsplit run.
      {output(document(""), R"("shard": {"index": 0, "count": 2, "documents": 2}, )"),
       notOutput + "documents[0].index: missing"},
  };
  for (const auto& row : rows) {
    RunResults results;
    results.library_ = "left over";
    std::string error;
    EXPECT_FALSE(parseResults(row.text, results, error)) << row.text;
    EXPECT_EQ(row.error, error) << row.text;
    EXPECT_EQ("", results.library_) << "a refused file leaves no results";
  }
}

// Text that reports print raw is checked as the run checks it when made:
// one line of text for the run's names, a kind's bytes for what kinds are
// made of; a document not read has no outcome.
// Documents are judged again under the recorded profile's contract, from
// the measurements its contract needs.
TEST(ResultsReaderTest, JudgesUnderTheRecordedProfile) {
  // `measured` is spliced in straight after the outcomes object, so a non-empty one must begin
  // with a comma.
  const auto strictRun = [](const std::string& measured) {
    return R"({"format": "jsoncpp-conformance-results", "version": 2,
               "library": "1.9.5", "profiles": ["strict"], "judged": "strict",
               "documents": [{"file": "y_a.json", "expected": "accept",
               "deviates": false, "outcomes": {"strict": {"outcome": "rejected"}})" +
           measured + "}]}";
  };
  RunResults results;
  std::string error;
  ASSERT_TRUE(parseResults(strictRun(R"(, "scalar_root": true)"), results, error)) << error;
  EXPECT_EQ(results.judged_, "strict");
  ASSERT_TRUE(parseResults(strictRun(R"(, "duplicate_name": true)"), results, error)) << error;
  // Written from the second read, this shows that the judged profile goes back into the output. If
  // it were dropped there, a later reading would have no record of the contract the verdicts were
  // made under.
  const std::string written = conformance::formatJsonReport(results);
  EXPECT_NE(written.find("\"judged\": \"strict\""), std::string::npos) << written;
  // The recorded flag is compared with the verdict worked out from the outcomes, not believed: a
  // y_ document rejected without a measurement that allows it deviates, so the stored false makes
  // the whole file refused.
  EXPECT_FALSE(parseResults(strictRun(""), results, error));
  EXPECT_EQ(error, "not a conformance runner output: documents[0].deviates: "
                   "false, but the outcomes deviate");
}

// Two rules are tested. Library, profile names, locale and settings must each be one line of text,
// while kinds, grammar rules and round trip changes are held to the narrower set of bytes that
// kinds are made of. Under the second, even a printable character such as # is refused.
TEST(ResultsReaderTest, RefusesWhatWouldReachAReportRaw) {
  const std::string notOutput = "not a conformance runner output: ";
  // `library` and `profile` are pasted in as JSON source, so callers pass JSON escapes. In an
  // ordinary literal that takes a doubled backslash: "1.9.5\\n" reaches the parser as \n and
  // becomes a line feed only there. In the raw literals used for `more` a single backslash does
  // the same.
  const auto run = [](const std::string& library, const std::string& profile,
                      const std::string& more) {
    return R"({"format": "jsoncpp-conformance-results", "version": 2, "library": ")" +
           library + R"(", "profiles": [")" + profile + R"("], )" + more +
           R"("documents": []})";
  };
  // Wraps one entry as the whole "kinds" list of a run without documents, so nothing but that
  // entry can cause the refusal.
  const auto kinds = [](const std::string& entry) {
    return output("", R"("kinds": [)" + entry + "], ");
  };
  const struct {
    std::string text;
    std::string error;
  } rows[] = {
      {run("1.9.5\\n", "rfc8259", ""), notOutput + "library: not one line of text (1.9.5\\n)"},
      {run("\\u001b[2J", "rfc8259", ""), notOutput + "library: not one line of text (\\x1B[2J)"},
      {run("\\u009b2J", "rfc8259", ""),
       notOutput + "library: not one line of text (\\xC2\\x9B2J)"},
      {run("1.9.5", "rfc\\u0007", ""), notOutput + "profiles[0]: not one line of text (rfc\\x07)"},
      {run("1.9.5", "rfc8259", R"("locale": "C\r", )"),
       notOutput + "locale: not one line of text (C\\r)"},
      {run("1.9.5", "rfc8259", R"("settings": {"a\nb": "1"}, )"),
       notOutput + "settings: not one line of text (a\\nb)"},
      {run("1.9.5", "rfc8259", R"("settings": {"stackLimit": "1\n2"}, )"),
       notOutput + "settings.stackLimit: not one line of text (1\\n2)"},
      {kinds(R"({"kind": "threw: a\u001b[31m", "count": 1, "example": "y_a.json"})"),
       notOutput + "kinds[0].kind: a byte that no kind holds (\x1B)"},
      {kinds(R"({"kind": "threw: a\nb", "count": 1, "example": "y_a.json"})"),
       notOutput + "kinds[0].kind: a byte that no kind holds (\n)"},
      {kinds(R"({"kind": "", "count": 1, "example": "y_a.json"})"),
       notOutput + "kinds[0].kind: an empty kind"},
      {kinds(R"({"kind": "threw: x", "count": 0, "example": "y_a.json"})"),
       notOutput + "kinds[0].count: 0, but a kind has a document"},
      {output(R"({"file": "n_a.json", "expected": "reject", "deviates": true,
                  "outcomes": {"rfc8259": {"outcome": "accepted"}},
                  "grammar_rule": "comment\u0007"})"),
       notOutput + "documents[0].grammar_rule: a byte that no kind holds (\x07)"},
      {output(document(R"("roundtrip": {"outcome": "changed", "change": "a#b"})")),
       notOutput + "documents[0].roundtrip.change: a byte that no kind holds (#)"},
      {output(R"({"file": "y_a.json", "expected": "accept", "deviates": false,
                  "not_read": "a FIFO",
                  "outcomes": {"rfc8259": {"outcome": "accepted"}}})"),
       notOutput + "documents[0].outcomes: given for a document not read"},
  };
  // Messages are compared whole, so a row passes only when its own rule refused it and not some
  // other check that happened to come first.
  for (const auto& row : rows) {
    RunResults results;
    std::string error;
    EXPECT_FALSE(parseResults(row.text, results, error)) << row.text;
    EXPECT_EQ(row.error, error) << row.text;
  }
}

// What --merge and --baseline read back is what the run wrote: a document
// not read with why, and the files found twice.
TEST(ResultsReaderTest, KeepsDocumentsNotReadAndFilesFoundTwice) {
  RunResults run = fixture::runWithNotRead();
  // In each pair the first path is the file found again and the second the one it equals, the
  // "path" and "same_as" of the output. The pair with the byte FF is not valid UTF-8, so it
  // survives only if both paths are escaped on writing and decoded on reading.
  run.duplicates_ = {{"b/y_a.json", "a/y_a.json"},
                     {"b/y_\xFF.json", "a/y_\xFF.json"}};
  RunResults read;
  std::string error;
  ASSERT_TRUE(parseResults(conformance::formatJsonReport(run), read, error))
      << error;
  // The outcomes a document not read holds never ran, and are not written.
  run.documents_.back().outcomes_.clear();
  // The unread document's outcomes were cleared above because the reader refuses outcomes given
  // for a document not read; with them left in, the two dumps could not match.
  EXPECT_EQ(fixture::dump(run), fixture::dump(read));
  // Equal dumps alone would not prove that the reason was kept, so its line is looked for by
  // itself. The markup must come back character for character: &amp; stays &amp; and does not turn
  // into &.
  EXPECT_NE(std::string::npos, fixture::dump(read).find(
                                   "  not read a FIFO <b>&amp;</b>\n"));
  // A run without them writes nothing of them.
  EXPECT_EQ(std::string::npos,
            conformance::formatJsonReport(fixture::smallRun()).find("duplicates"));
}

TEST(ResultsReaderTest, ReadsAFileAndNamesItInErrors) {
  const std::string path = ::testing::TempDir() + "reader_test_results.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before readResultsFile opens it. Binary mode keeps line ends from being translated on
  // platforms that do so.
  std::ofstream(path, std::ios::binary) << kFullOutput;
  RunResults results;
  std::string error;
  EXPECT_TRUE(readResultsFile(path, results, error)) << error;
  EXPECT_EQ(2u, results.documents_.size());

  // Opening the same path for writing empties it first, so the earlier output is gone and the
  // reader sees just {}. The error is the one parseResults gives, with the path put in front.
  std::ofstream(path, std::ios::binary) << "{}";
  EXPECT_FALSE(readResultsFile(path, results, error));
  EXPECT_EQ(path + ": not a conformance runner output: format: missing",
            error);
  // The tail of this message is the system's text for a missing file, so the expected string holds
  // where the platform words it this way.
  EXPECT_FALSE(readResultsFile(path + ".absent", results, error));
  EXPECT_EQ(path + ".absent: cannot be read: No such file or directory", error);
  // A directory has a message of its own. On Linux opening one for reading can succeed and fail
  // only at the first read, which would otherwise look like an empty or damaged file.
  EXPECT_FALSE(readResultsFile(::testing::TempDir(), results, error));
  EXPECT_EQ(::testing::TempDir() + ": is a directory", error);
}

} // namespace

namespace {

// A shard whose records set every field the format has, none to its default.
RunResults everyField() {
  // The values must also satisfy the reader's checks, since the record is parsed again after it is
  // written. Changing one may need a matching change elsewhere, as with profile names, the shard
  // and the kind.
  RunResults run;
  run.library_ = "1.9.4";
  run.profiles_ = {"rfc8259", "legacy"};
  run.settings_ = {{"stackLimit", "20"}, {"allowComments", "true"}};
  run.locale_ = "de_DE.UTF-8";
  // The shard index must be below the count, here 1 of 2, or the reader refuses the run. In a
  // sharded run each document must also give its index, which is why both documents below set
  // index_, to 7 and 1, within the 9 of the unsplit run.
  run.shardIndex_ = 1;
  run.shardCount_ = 2;
  run.unsplitDocuments_ = 9;
  run.inputs_ = "files: 9 documents";
  conformance::DocumentResult d;
  // The hex escape ends at z because z is not a hex digit. A letter from a to f in its place would
  // be taken into the escape and change the byte.
  d.file_ = "y_\xFFz.json";
  d.key_ = "dir/y_\xFFz.json";
  d.index_ = 7;
  d.expected_ = conformance::Expectation::Reject;
  // The name starts with y_, which stands for a document that must be accepted, while the
  // expectation is Reject. The two disagree on purpose, so the output has to say that the
  // expectation did not come from the name.
  d.expectedByName_ = false;
  d.size_ = 3;
  // The length is needed: built from the pointer alone, the string would end at the zero byte and
  // hold just "[". The three bytes agree with size_.
  d.head_ = std::string("[\0]", 3);
  // These names must be among the run's profiles_, since the reader refuses an outcome for any
  // other.
  for (const char* profile : {"rfc8259", "legacy"}) {
    conformance::ProfileOutcome outcome;
    outcome.profile_ = profile;
    outcome.outcome_ = conformance::Outcome::Crashed;
    outcome.detail_ = "SIGSEGV";
    outcome.overMemoryCap_ = true;
    d.outcomes_.push_back(outcome);
  }
  // Members are filled by position, so this depends on their order in the struct. The 6 and 3 are
  // the lengths of the two texts before them: bracket, line feed, tab, 0, line feed, bracket make
  // six bytes, and [0] makes three.
  d.roundTrip_ = {conformance::RoundTripOutcome::Crashed, "[\n\t0\n]", "[0]",
                  6, 3, "crashed", "number: other real", true};
  d.reference_ = {conformance::ReferenceOutcome::Rejected, "TAPE_ERROR"};
  d.values_ = {conformance::ValueOutcome::Differ, "/0", "1", "0",
               "number: other real"};
  d.text_ = {conformance::TextOutcome::Changed, "[0]", "number: other value"};
  d.savedAs_ = "findings/y_\xFFz.json";
  d.grammarRule_ = "array: zero byte";
  // Must come after the outcomes and checks are set, since the verdict is made from them, and
  // before the copy into the run. The reader compares the stored verdict with its own, so an
  // unjudged document could be refused. It is also where kind_, used further down, gets its value.
  conformance::judgeDocument(d);
  run.documents_.push_back(d);
  conformance::DocumentResult unread;
  unread.file_ = "y_fifo.json";
  unread.index_ = 1;
  // No outcomes are added to this document, because the reader refuses them once a reason for not
  // reading is given.
  unread.notRead_ = "a FIFO";
  run.documents_.push_back(unread);
  run.duplicates_ = {{"b/y_\xFFz.json", "dir/y_\xFFz.json"}};
  conformance::KindEntry kind;
  // Taken from the judged document and not spelled out, so it follows the judge's wording. The
  // reader refuses an empty kind and a count of 0, hence the one document counted and named as the
  // example.
  kind.kind_ = d.kind_;
  kind.count_ = 1;
  kind.example_ = d.file_;
  kind.minimised_ = true;
  // One zero byte, with its length given, because "\0" alone would make an empty string.
  kind.reproducer_ = std::string("\0", 1);
  run.kinds_ = {kind};
  return run;
}

TEST(ResultsReaderTest, ReadsBackEveryFieldItWrites) {
  // The fields are looked for by name first, because the comparison at the end cannot notice a
  // field that the writer leaves out both times.
  const std::string written = conformance::formatJsonReport(everyField());
  // Each optional field of the record is there.
  for (const char* field :
       {"\"path\"", "\"index\"", "\"over_memory_cap\"", "\"change\"",
        "\"difference\"", "\"grammar_rule\"", "\"expected_by\"",
        "\"saved_as\"", "\"reproducer\"", "\"duplicates\"", "\"shard\"",
        "\"not_read\""})
    EXPECT_NE(written.find(field), std::string::npos) << field;
  RunResults read;
  std::string error;
  ASSERT_TRUE(parseResults(written, read, error)) << error;
  // Comparing the two texts covers whatever the writer puts out, including fields that the
  // fixture's dump may not print. A value the reader dropped or altered would make the second text
  // differ from the first.
  EXPECT_EQ(conformance::formatJsonReport(read), written);
}

} // namespace
