// The harness seen through its public API: checks write into a result, the
// result prints its report, the runner prints progress and a summary.
#include <jsontest.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "capture.h"

namespace {

// Captures what printFailure writes to standard output and replaces each source position by
// FILE(LINE), so the expected texts in this file stay the same when lines move. Passing false for
// printTestName drops the "* Detail of ... test failure:" heading, which suits results that were
// given no name.
std::string report(const JsonTest::TestResult& result,
                   bool printTestName = true) {
  return capture::normaliseLocations(
      capture::run([&] { result.printFailure(printTestName); }).out);
}

TEST(ReportTest, ResultWithoutRecordsPrintsNothing) {
  JsonTest::TestResult result;
  result.setTestName("Quiet/case");
  EXPECT_FALSE(result.failed());
  EXPECT_EQ("", report(result, true));
}

// Reads the raw captured text instead of going through report(), which would replace the very
// position under test. The constant is taken directly above the check, so nothing may come between
// the two.
TEST(ReportTest, RecordShowsSourceFileAndLine) {
  JsonTest::TestResult result;
  // The check macros write to whatever result_ names in the scope where they stand. In a case
  // class that is the inherited member; a plain gtest body has to supply a local pointer of that
  // name, and lambdas holding checks capture it.
  JsonTest::TestResult* result_ = &result;
  const int line = __LINE__ + 1;
  CHECK_TRUE(1 + 1 == 3);
  const std::string printed =
      capture::run([&] { result.printFailure(false); }).out;
  EXPECT_EQ(std::string(__FILE__) + "(" + std::to_string(line) +
                "): 1 + 1 == 3\n",
            printed);
}

// A check written over several lines names the line where it starts, the
// line of the form's name, under every compiler: Clang's __LINE__ in a
// function-like macro is the last line of the call, GCC's the first.
TEST(ReportTest, CheckOverSeveralLinesNamesTheLineWhereItStarts) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // The lambda has to stay on one line, directly above the constant that computes its position by
  // subtracting one.
  auto failsOnce = [&] { CHECK_TRUE(false); };
  const int failsOnceLine = __LINE__ - 1;
  // The expected positions below are offsets from this base, counted over the checks as they are
  // laid out: +2 is the first CHECK_EQUAL, +13 the one under the if. Adding, removing or joining a
  // line anywhere down to that last check shifts them, so keep comments out of the block too.
  const int first = __LINE__ + 1;
  CHECK_TRUE(1 + 1 ==
             3);
  CHECK_EQUAL(1,
              2);
  CHECK_STRING_EQUAL("a",
                     "b");
  CHECK_PRED(
      failsOnce());
  CHECK_THROWS(
      (void)0);
  CHECK_TRUE
  (false);
  if (first > 0)
    CHECK_EQUAL(
        3,
        4) << " <streamed on the next line>";
  const std::string printed =
      capture::run([&] { result.printFailure(false); }).out;
  auto at = [](int line) {
    return std::string(__FILE__) + "(" + std::to_string(line) + "): ";
  };
  // The CHECK_PRED entry yields two positions: the header names the call at first + 6, while the
  // nested record names the lambda's own line. For the last check the position is that of
  // CHECK_EQUAL, one line below its if.
  EXPECT_EQ(at(first) + "1 + 1 == 3\n" +
                at(first + 2) + "1 == 2\n"
                "  Expected: 1\n"
                "  Actual  : 2\n" +
                at(first + 4) + "\"a\" == \"b\"\n"
                "  Expected: 'a'\n"
                "  Actual  : 'b'\n" +
                at(first + 6) + "failsOnce()\n" +
                "  " + at(failsOnceLine) + "false\n" +
                at(first + 8) + "expected exception thrown: (void)0\n" +
                at(first + 10) + "false\n" +
                at(first + 13) + "3 == 4\n"
                "  Expected: 3\n"
                "  Actual  : 4 <streamed on the next line>\n",
            printed);
}

TEST(ReportTest, SharedCheckFailuresNestUnderTheirCalls) {
  JsonTest::TestResult result;
  result.setTestName("Nest/case");
  JsonTest::TestResult* result_ = &result;
  // Recorded expressions are the source text of the arguments, not their values. That is why the
  // report says "1 == n" and "expectOne(a)", and the number passed in shows up only after
  // "Actual".
  auto expectOne = [&](int n) { CHECK_EQUAL(1, n); };
  auto outer = [&](int a, int b) {
    CHECK_PRED(expectOne(a));
    CHECK_PRED(expectOne(b));
  };
  // Two failures inside one predicate call must share a single header, in contrast to outer, where
  // each inner call gets its own.
  auto twoFailures = [&] {
    CHECK_TRUE(1 == 2);
    CHECK_TRUE(3 == 4);
  };

  CHECK_PRED(expectOne(1)); // holds: leaves no trace
  CHECK_PRED(outer(2, 3));
  CHECK_PRED(outer(1, 1)); // holds: leaves no trace
  CHECK_PRED(twoFailures());
  CHECK_PRED(expectOne(4)); // same depth as before: a header of its own
  CHECK_TRUE(false);        // after the pops: level 0 again

  // Each level adds two spaces. In outer(2, 3) the failure for a = 2 sits below two headers, so
  // its record is indented by four and its Expected and Actual lines by six. The second inner call
  // repeats only its own header, because the outer one has been printed already.
  EXPECT_EQ("* Detail of Nest/case test failure:\n"
            "FILE(LINE): outer(2, 3)\n"
            "  FILE(LINE): expectOne(a)\n"
            "    FILE(LINE): 1 == n\n"
            "      Expected: 1\n"
            "      Actual  : 2\n"
            "  FILE(LINE): expectOne(b)\n"
            "    FILE(LINE): 1 == n\n"
            "      Expected: 1\n"
            "      Actual  : 3\n"
            "FILE(LINE): twoFailures()\n"
            "  FILE(LINE): 1 == 2\n"
            "  FILE(LINE): 3 == 4\n"
            "FILE(LINE): expectOne(4)\n"
            "  FILE(LINE): 1 == n\n"
            "    Expected: 1\n"
            "    Actual  : 4\n"
            "FILE(LINE): false\n",
            report(result));
}

TEST(ReportTest, StreamedTextGoesToTheMessageTarget) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // Stays 0 as long as a passing CHECK_TRUE skips the operands streamed after it, function calls
  // included.
  int evaluated = 0;
  auto sideEffect = [&] { return ++evaluated; };
  auto failsOnce = [&] { CHECK_TRUE(false); };

  *result_ << "dropped: nothing has failed yet";
  result_->popPredicateContext(); // nothing linked: changes nothing
  CHECK_TRUE(true) << "never evaluated " << sideEffect();
  // This failure becomes the message target, and it stays the target through the passing checks
  // that follow. The passing CHECK_EQUAL still appends its text to it, while the passing
  // CHECK_TRUE discards its own.
  CHECK_EQUAL(1, 2) << " <own>";
  CHECK_EQUAL(1, 1) << " <after passing CHECK_EQUAL>";
  CHECK_TRUE(true) << " <after passing CHECK_TRUE>";
  // Once the failing predicate returns, the target is its header and not the record nested in it.
  // Text streamed next therefore prints above the nested "false" line, although it was added
  // later.
  CHECK_PRED(failsOnce());
  *result_ << "<on the popped header>";
  CHECK_TRUE(false) << "a" << 1 << "b";

  EXPECT_EQ(0, evaluated);
  EXPECT_EQ("FILE(LINE): 1 == 2\n"
            "  Expected: 1\n"
            "  Actual  : 2 <own> <after passing CHECK_EQUAL>\n"
            "FILE(LINE): failsOnce()\n"
            "  <on the popped header>\n"
            "  FILE(LINE): false\n"
            "FILE(LINE): false\n"
            "  a1b\n",
            report(result, false));
}

// Counts how often it is formatted.
struct Counted {
  // Points at a counter owned by the test, which must outlive every streaming of the object.
  int* formatted_;
};
std::ostream& operator<<(std::ostream& out, const Counted& counted) {
  ++*counted.formatted_;
  return out << "<counted>";
}

TEST(ReportTest, TextWithNoRecordToGoToIsNotFormatted) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  int formatted = 0;
  // With no record yet, a passing CHECK_EQUAL has nowhere to put text. The operands are still
  // evaluated, since the Counted object gets built, but its operator<< must not be called; the
  // number and bool operands are there to take the same path.
  CHECK_EQUAL(1, 1) << Counted{&formatted} << 2.5 << Json::Int64(3) << true;
  CHECK_STRING_EQUAL("a", "a") << Counted{&formatted};
  EXPECT_EQ(0, formatted);

  // From here a record exists, so text after the next passing CHECK_EQUAL is formatted once and
  // lands under this failure, giving "<counted>4".
  CHECK_TRUE(false);
  CHECK_EQUAL(1, 1) << Counted{&formatted} << Json::UInt64(4);
  EXPECT_EQ(1, formatted);
  EXPECT_EQ("FILE(LINE): false\n"
            "  <counted>4\n",
            report(result, false));
}

TEST(ReportTest, CopiesOwnTheirRecordsAndMessageTarget) {
  // Held by pointer so that it can be destroyed before the copies are used. A copy whose message
  // target still referred to the original's records would then write into freed memory.
  auto original = std::make_unique<JsonTest::TestResult>();
  original->setTestName("Copy/case");
  original->addFailure(__FILE__, 1, "first") << "a";
  JsonTest::TestResult copy(*original);
  JsonTest::TestResult assigned;
  assigned = *original;
  *original << "<original only>";
  original.reset(); // nothing of the copies may point into it

  copy << "<copy>";
  assigned << "<assigned>";
  JsonTest::TestResult* result_ = &copy;
  auto failsOnce = [&] { CHECK_TRUE(false); };
  // Adding a nested failure to the copy exercises its predicate bookkeeping as well, which must
  // refer to the copy's own records once the original is gone.
  CHECK_PRED(failsOnce());
  EXPECT_EQ("* Detail of Copy/case test failure:\n"
            "FILE(LINE): first\n"
            "  a<copy>\n"
            "FILE(LINE): failsOnce()\n"
            "  FILE(LINE): false\n",
            report(copy));
  EXPECT_EQ("FILE(LINE): first\n"
            "  a<assigned>\n",
            report(assigned, false));
}

TEST(ReportTest, MessageLayout) {
  JsonTest::TestResult result;
  // Each non-empty line of a message is indented, and the final newline leaves one empty line
  // without indentation. The records after it vary what is given: without a file the position is
  // left out, without an expression nothing follows it, and with neither only the message remains.
  result.addFailure(__FILE__, 1, "multi") << "line1\nline2\n";
  result.addFailure(nullptr, 0, "no location");
  result.addFailure(nullptr, 0) << "only a message";
  result.addFailure(__FILE__, 2);
  // The explicit length of 17 keeps the zero byte and what follows in the string: 6 bytes up to
  // and including the newline, then 11 for "second line". Printing stops at the zero byte, so just
  // "ab" remains and the second line is lost with the rest.
  result.addFailure(__FILE__, 3, "zero byte")
      << std::string("ab\0cd\nsecond line", 17);

  EXPECT_EQ("FILE(LINE): multi\n"
            "  line1\n"
            "  line2\n"
            "\n"
            "no location\n"
            "  only a message\n"
            "FILE(LINE): \n"
            "FILE(LINE): zero byte\n"
            "  ab\n",
            report(result, false));
}

// Gives the record neither position nor expression, so the report consists of the value's text
// alone, with the message indentation of two spaces and a closing newline.
template <typename T> std::string streamed(const T& value) {
  JsonTest::TestResult result;
  result.addFailure(nullptr, 0) << value;
  return report(result, false);
}

TEST(ReportTest, NumberAndValueTexts) {
  // A float is widened to double and shown with 16 significant digits, which exposes its rounding
  // error, whereas the double 0.1 comes out short at the same precision.
  EXPECT_EQ("  0.1000000014901161\n", streamed(0.1f));
  EXPECT_EQ("  0.1\n", streamed(0.1));
  EXPECT_EQ("  1e+20\n", streamed(1e20));
  EXPECT_EQ("  1234.56789\n", streamed(1234.56789));
  EXPECT_EQ("  -5\n", streamed(-5));
  EXPECT_EQ("  4294967295\n", streamed(4294967295u));
  EXPECT_EQ("  -9223372036854775808\n", streamed(Json::Value::minInt64));
  EXPECT_EQ("  18446744073709551615\n", streamed(Json::Value::maxUInt64));
  EXPECT_EQ("  true\n", streamed(true));
  // An enumerator prints as its number, not its name: stringValue is 4.
  EXPECT_EQ("  4\n", streamed(Json::stringValue));
  EXPECT_EQ("  \"text\"\n", streamed(Json::Value("text")));
  Json::Value array;
  array.append(1);
  // The array's text spans three lines, and each of them gets the message indentation in front of
  // its own tab or bracket.
  EXPECT_EQ("  [\n  \t1\n  ]\n", streamed(array));
}

TEST(CheckTest, EqualityConvertsExpectedToTheActualType) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // The expected side is converted to the type of the actual side before comparing. Here -1
  // becomes the unsigned 4294967295 and the check holds. In the same way 0.1 is rounded to float
  // before it meets 0.1f; compared as doubles the two would differ.
  CHECK_EQUAL(-1, 4294967295u);
  CHECK_EQUAL(Json::nullValue, Json::Value());
  CHECK_EQUAL(Json::arrayValue, Json::Value(Json::arrayValue));
  CHECK_EQUAL(0.1, 0.1f);
  CHECK_EQUAL(-1, Json::UInt64(18446744073709551615u));
  EXPECT_EQ("", report(result));

  // A value type as the expected side turns into an empty Json::Value of that type, so the report
  // shows [] and not the enumerator's number. The next check shows that null and the integer 0 are
  // different values.
  CHECK_EQUAL(Json::arrayValue, Json::Value(1));
  CHECK_EQUAL(Json::nullValue, Json::Value(0));
  CHECK_EQUAL(1.5, 2.5);
  CHECK_EQUAL(true, Json::Value(false));
  // The report prints the converted value: 2147483647 has no exact float representation and rounds
  // to 2147483648.
  CHECK_EQUAL(2147483647, 1.5f);
  EXPECT_EQ("FILE(LINE): Json::arrayValue == Json::Value(1)\n"
            "  Expected: []\n"
            "  Actual  : 1\n"
            "FILE(LINE): Json::nullValue == Json::Value(0)\n"
            "  Expected: null\n"
            "  Actual  : 0\n"
            "FILE(LINE): 1.5 == 2.5\n"
            "  Expected: 1.5\n"
            "  Actual  : 2.5\n"
            "FILE(LINE): true == Json::Value(false)\n"
            "  Expected: true\n"
            "  Actual  : false\n"
            "FILE(LINE): 2147483647 == 1.5f\n"
            "  Expected: 2147483648\n"
            "  Actual  : 1.5\n",
            report(result, false));
}

TEST(CheckTest, StringEqualityAndEmbeddedZeros) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // The length argument is needed to keep the zero byte; built from the bare literal, both strings
  // would be "a" and compare equal.
  const std::string withB("a\0b", 3);
  const std::string withC("a\0c", 3);
  const char* cutAtZero = "a\0c";
  CHECK_STRING_EQUAL("a", cutAtZero); // holds: the pointer side ends at zero
  CHECK_STRING_EQUAL(withB, withB);
  EXPECT_EQ("", report(result));

  // Both strings take part in the comparison at full length, but the printed message ends at its
  // first zero byte. That swallows the closing quote and the whole Actual line. In the next check
  // the zero byte is on the actual side, so the Expected line survives intact.
  CHECK_STRING_EQUAL(withB, withC); // differs after the zero byte
  CHECK_STRING_EQUAL("a", withB);
  CHECK_STRING_EQUAL("a", "b");
  EXPECT_EQ("FILE(LINE): withB == withC\n"
            "  Expected: 'a\n"
            "FILE(LINE): \"a\" == withB\n"
            "  Expected: 'a'\n"
            "  Actual  : 'a\n"
            "FILE(LINE): \"a\" == \"b\"\n"
            "  Expected: 'a'\n"
            "  Actual  : 'b'\n",
            report(result, false));
}

// The test binary is built with -Werror=dangling-else: an unbraced if around
// a CHECK_TRUE must not need braces to read as written.
TEST(CheckTest, CheckTrueInUnbracedIfElse) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // Each pass takes one branch and both checks fail, so the two records prove that the else still
  // belongs to the outer if and that streamed text follows its own check.
  for (bool first : {true, false}) {
    if (first)
      CHECK_TRUE(1 == 2) << "then";
    else
      CHECK_TRUE(3 == 4) << "else";
  }
  // True whatever failed() returns, so the check under the if without an else always runs.
  const bool always = !result.failed() || true;
  if (always)
    CHECK_TRUE(5 == 6) << "no else";
  EXPECT_EQ("FILE(LINE): 1 == 2\n"
            "  then\n"
            "FILE(LINE): 3 == 4\n"
            "  else\n"
            "FILE(LINE): 5 == 6\n"
            "  no else\n",
            report(result, false));
}

TEST(CheckTest, ThrowsAcceptsAnyException) {
  JsonTest::TestResult result;
  JsonTest::TestResult* result_ = &result;
  // An int is not derived from std::exception, yet it satisfies CHECK_THROWS. The runner is
  // stricter: it catches standard exceptions only.
  auto throwsInt = [] { throw 42; };
  auto throwsStandard = [] { throw std::runtime_error("x"); };
  auto returns = [] {};
  CHECK_THROWS(throwsInt());
  CHECK_THROWS(throwsStandard());
  CHECK_THROWS(returns());
  EXPECT_EQ("FILE(LINE): expected exception thrown: returns()\n",
            report(result, false));
}

// Cases of the tests' own, on a fixture that counts its objects.
struct HarnessFixture : JsonTest::TestCase {
  // The counters are static and shared by all cases on this fixture, in every test that runs them.
  // A test that reads them has to reset them first.
  static int constructed;
  static int destroyed;
  static int bodiesRun;
  HarnessFixture() { ++constructed; }
  ~HarnessFixture() override { ++destroyed; }

  // Leaves by an exception while the CHECK_PRED around it is still open, so the runner's own
  // record has to end up outside that nesting.
  void failThenThrow() {
    CHECK_TRUE(false);
    throw std::logic_error("thrown inside");
  }
};
int HarnessFixture::constructed = 0;
int HarnessFixture::destroyed = 0;
int HarnessFixture::bodiesRun = 0;

CASE_FIXTURE(HarnessFixture, passes) {
  ++bodiesRun;
  CHECK_TRUE(true);
}

CASE_FIXTURE(HarnessFixture, fails) {
  ++bodiesRun;
  CHECK_TRUE(1 == 2);
}

// Failed checks do not end a body: both are recorded before the exception adds a third record.
CASE_FIXTURE(HarnessFixture, throwsAfterTwoFailures) {
  ++bodiesRun;
  CHECK_TRUE(false);
  CHECK_EQUAL(1, 2);
  throw std::runtime_error("boom");
}

CASE_FIXTURE(HarnessFixture, predicateThrows) {
  ++bodiesRun;
  CHECK_PRED(failThenThrow());
}

// Records a failure when it is destroyed after a run.
struct RecordsWhenDestroyed : JsonTest::TestCase {
  // A case built merely to ask for its name has no result, so the pointer must be tested first.
  // After a run it is set, and the result has to outlive the case for this write. The negated
  // string literal is always false and puts its text into the report.
  ~RecordsWhenDestroyed() override {
    if (result_ != nullptr)
      CHECK_TRUE(!"recorded by the destructor");
  }
};

CASE_FIXTURE(RecordsWhenDestroyed, passingBody) { CHECK_TRUE(true); }

struct ThrowsWhenBuilt : JsonTest::TestCase {
  ThrowsWhenBuilt() { throw std::length_error("no room for the fixture"); }
};

// The failing check would show up in the report if the body ran in spite of the constructor's
// exception.
CASE_FIXTURE(ThrowsWhenBuilt, neverRuns) { CHECK_TRUE(false); }

struct ThrowsOtherWhenBuilt : JsonTest::TestCase {
  ThrowsOtherWhenBuilt() { throw 7; }
};

CASE_FIXTURE(ThrowsOtherWhenBuilt, neverRuns) {}

struct AbortsWhenBuilt : JsonTest::TestCase {
  AbortsWhenBuilt() { std::abort(); }
};

CASE_FIXTURE(AbortsWhenBuilt, neverRuns) {}

// SIGKILL cannot be caught and ends the process without flushing stdio buffers, so only output
// already flushed can survive it.
CASE_FIXTURE(HarnessFixture, killsTheProcess) { std::raise(SIGKILL); }

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

// Puts "prog" in front as the program name, which the usage text repeats, and returns the exit
// status with both captured streams. Positions are normalised in standard output only.
CommandRun runCommandLine(const JsonTest::Runner& runner,
                   std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  CommandRun run{};
  const capture::Output output = capture::run([&] {
    run.status =
        runner.runCommandLine(static_cast<int>(args.size()), args.data());
  });
  run.out = capture::normaliseLocations(output.out);
  run.err = output.err;
  return run;
}

const char* const kUsage =
    "Usage: prog [options]\n\nIf --test is not specified, then all the test "
    "cases be run.\n\nValid options:\n--list-tests: print the name of all "
    "test cases on the standard\n              output and exit.\n--test "
    "TESTNAME: executes the test case with the specified name.\n          "
    "       May be repeated.\n--test-auto: prevent dialog prompting for "
    "debugging on crash.\n";

const char* const kBothRun = "Testing HarnessFixture/passes: OK\n"
                             "Testing HarnessFixture/fails: FAILED\n"
                             "* Detail of HarnessFixture/fails test failure:\n"
                             "FILE(LINE): 1 == 2\n"
                             "1/2 tests passed (1 failure(s))\n";

TEST(RunnerTest, CommandLineOptions) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, HarnessFixture, passes);
  REGISTER_CASE(runner, HarnessFixture, fails);

  struct Row {
    std::vector<const char*> args;
    int status;
    const char* out;
    const char* err;
  };
  // Status 0 means success, 1 a failed case and 2 a command line that was refused. A single named
  // case prints no summary and no detail heading, while naming it twice runs it twice. One unknown
  // name stops the run before any case starts, and names are case-sensitive. --list-tests takes
  // effect as soon as it is read, so the --bogus behind it is not rejected.
  const Row rows[] = {
      {{}, 1, kBothRun, ""},
      {{"--test-auto"}, 1, kBothRun, ""},
      {{"--test", "HarnessFixture/fails"},
       1,
       "Testing HarnessFixture/fails: FAILED\nFILE(LINE): 1 == 2\n",
       ""},
      {{"--test", "HarnessFixture/passes"},
       0,
       "Testing HarnessFixture/passes: OK\n",
       ""},
      {{"--test", "HarnessFixture/passes", "--test", "HarnessFixture/passes"},
       0,
       "Testing HarnessFixture/passes: OK\n"
       "Testing HarnessFixture/passes: OK\n"
       "All 2 tests passed\n",
       ""},
      {{"--test", "HarnessFixture/passes", "--test", "Missing/case"},
       2,
       "",
       "Test 'Missing/case' does not exist!\n"},
      {{"--test", "hARNESSfIXTURE/passes"},
       2,
       "",
       "Test 'hARNESSfIXTURE/passes' does not exist!\n"},
      {{"--test", "HarnessFixture/fails", "--list-tests", "--bogus"},
       0,
       "HarnessFixture/passes\nHarnessFixture/fails\n",
       ""},
      {{"--test"}, 2, kUsage, ""},
      {{"--bogus"}, 2, kUsage, ""},
      {{"--test-auto", "--test", "HarnessFixture/passes", "extra"},
       2,
       kUsage,
       ""},
  };
  for (const Row& row : rows) {
    std::string label;
    for (const char* arg : row.args)
      label += std::string(" ") + arg;
    // Names the row in every failure message of this pass, since the rows share the same
    // expectations.
    SCOPED_TRACE("arguments:" + label);
    const CommandRun run = runCommandLine(runner, row.args);
    EXPECT_EQ(row.status, run.status);
    EXPECT_EQ(row.out, run.out);
    EXPECT_EQ(row.err, run.err);
  }
}

TEST(RunnerTest, EmptyRunnerPassesWithZeroCases) {
  JsonTest::Runner runner;
  EXPECT_EQ(0u, runner.testCount());
  CommandRun run{};
  // Calls the runner directly, because the helper would add a program name; an argument count of 0
  // with a null array must work as well.
  run.out = capture::run([&] { run.status = runner.runCommandLine(0, nullptr); })
                .out;
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("All 0 tests passed\n", run.out);
  EXPECT_EQ("All 0 tests passed\n", runCommandLine(runner, {}).out);
}

TEST(RunnerTest, StandardExceptionEndsOnlyItsCase) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, HarnessFixture, throwsAfterTwoFailures);
  REGISTER_CASE(runner, HarnessFixture, predicateThrows);
  REGISTER_CASE(runner, HarnessFixture, passes);
  const CommandRun run = runCommandLine(runner, {});
  EXPECT_EQ(1, run.status);
  // The exception's text becomes the message of an extra record. For predicateThrows that record
  // stands at the outermost level again, although the exception left from inside a predicate, and
  // the third case runs as usual.
  EXPECT_EQ("Testing HarnessFixture/throwsAfterTwoFailures: FAILED\n"
            "Testing HarnessFixture/predicateThrows: FAILED\n"
            "Testing HarnessFixture/passes: OK\n"
            "* Detail of HarnessFixture/throwsAfterTwoFailures test failure:\n"
            "FILE(LINE): false\n"
            "FILE(LINE): 1 == 2\n"
            "  Expected: 1\n"
            "  Actual  : 2\n"
            "FILE(LINE): Unexpected exception caught:\n"
            "  boom\n"
            "* Detail of HarnessFixture/predicateThrows test failure:\n"
            "FILE(LINE): failThenThrow()\n"
            "  FILE(LINE): false\n"
            "FILE(LINE): Unexpected exception caught:\n"
            "  thrown inside\n"
            "1/3 tests passed (2 failure(s))\n",
            run.out);
}

TEST(RunnerTest, EveryNameQueryAndRunBuildsAndDestroysACase) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, HarnessFixture, passes);
  REGISTER_CASE(runner, HarnessFixture, fails);
  // Other tests build the same fixture, so the counts below hold only from a fresh start.
  HarnessFixture::constructed = 0;
  HarnessFixture::destroyed = 0;
  HarnessFixture::bodiesRun = 0;

  EXPECT_EQ("HarnessFixture/fails", runner.testNameAt(1));
  EXPECT_EQ(1, HarnessFixture::constructed);
  EXPECT_EQ(1, HarnessFixture::destroyed);

  // Listing builds each of the two cases once for its name: 1 + 2 = 3 objects, and no body runs.
  runCommandLine(runner, {"--list-tests"});
  EXPECT_EQ(3, HarnessFixture::constructed);
  EXPECT_EQ(3, HarnessFixture::destroyed);

  // Looking up the second name builds both cases; running it builds one.
  runCommandLine(runner, {"--test", "HarnessFixture/fails"});
  EXPECT_EQ(6, HarnessFixture::constructed);
  EXPECT_EQ(6, HarnessFixture::destroyed);
  EXPECT_EQ(1, HarnessFixture::bodiesRun);

  JsonTest::TestResult result;
  // One more object and one more body, giving 7 and 2: running by index needs no separate object
  // for the name. The capture keeps any output of the run out of the test log.
  capture::run([&] { runner.runTestAt(0, result); });
  EXPECT_EQ(7, HarnessFixture::constructed);
  EXPECT_EQ(7, HarnessFixture::destroyed);
  EXPECT_EQ(2, HarnessFixture::bodiesRun);
  EXPECT_FALSE(result.failed());
}

TEST(RunnerTest, ThrowingConstructorCostsOnlyItsCase) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, HarnessFixture, passes);
  REGISTER_CASE(runner, ThrowsWhenBuilt, neverRuns);
  REGISTER_CASE(runner, HarnessFixture, fails);

  // The name has to be available without a finished object, since this constructor throws each
  // time. Listing still succeeds with status 0 and keeps the registration order.
  const CommandRun list = runCommandLine(runner, {"--list-tests"});
  EXPECT_EQ(0, list.status);
  EXPECT_EQ("HarnessFixture/passes\n"
            "ThrowsWhenBuilt/neverRuns\n"
            "HarnessFixture/fails\n",
            list.out);

  const CommandRun run = runCommandLine(runner, {});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Testing HarnessFixture/passes: OK\n"
            "Testing ThrowsWhenBuilt/neverRuns: FAILED\n"
            "Testing HarnessFixture/fails: FAILED\n"
            "* Detail of ThrowsWhenBuilt/neverRuns test failure:\n"
            "FILE(LINE): Unexpected exception caught:\n"
            "  no room for the fixture\n"
            "* Detail of HarnessFixture/fails test failure:\n"
            "FILE(LINE): 1 == 2\n"
            "1/3 tests passed (2 failure(s))\n",
            run.out);

  // Only standard exceptions are caught, as from a case body.
  EXPECT_THROW(delete TestThrowsOtherWhenBuiltneverRuns::factory(), int);
}

// The body passes and the failure arrives during destruction, so the verdict may be printed only
// after the case is gone. Deciding it earlier would report OK.
TEST(RunnerTest, RecordFromTheDestructorFailsTheCase) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, RecordsWhenDestroyed, passingBody);
  const CommandRun run =
      runCommandLine(runner, {"--test", "RecordsWhenDestroyed/passingBody"});
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("Testing RecordsWhenDestroyed/passingBody: FAILED\n"
            "FILE(LINE): !\"recorded by the destructor\"\n",
            run.out);
}

// Runs all cases of the runner in a child process whose standard output is a
// pipe, buffered as a pipe is, and returns what reached the pipe before the
// child ended, and whether a signal ended it.
struct ChildRun {
  std::string out;
  bool killedBySignal;
};

// The child sends its standard output into a pipe and the parent reads it to the end before
// collecting the exit status. A signal that ends the child is thus observed from outside and does
// not take the test process down.
ChildRun runInChild(const JsonTest::Runner& runner) {
  std::fflush(nullptr); // the child must not write our buffered output again
  int fds[2];
  if (pipe(fds) != 0)
    return {"pipe failed", false};
  const pid_t pid = fork();
  if (pid == 0) {
    // The deaths are intended, so no core files should be left behind.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    close(fds[0]);
    dup2(fds[1], STDOUT_FILENO);
    close(fds[1]);
    // Full buffering holds back short lines, so text arrives before a sudden death only if the
    // runner flushes it itself.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    runner.runAllTest(true);
    std::fflush(stdout);
    // Leaves without running the exit handlers and static destructors inherited from the test
    // process.
    _exit(0);
  }
  // The parent must give up its write end, or read() would never report the end of the data after
  // the child is gone.
  close(fds[1]);
  ChildRun run{"", false};
  char buffer[256];
  ssize_t count;
  while ((count = read(fds[0], buffer, sizeof buffer)) > 0)
    run.out.append(buffer, static_cast<size_t>(count));
  close(fds[0]);
  int status = 0;
  // Waiting comes after the pipe is drained: a child blocked on a full pipe could not finish while
  // the parent waited for it.
  waitpid(pid, &status, 0);
  run.killedBySignal = WIFSIGNALED(status);
  return run;
}

TEST(RunnerTest, ProgressReachesAPipeBeforeTheProcessDies) {
  JsonTest::Runner killedInBody;
  REGISTER_CASE(killedInBody, HarnessFixture, passes);
  REGISTER_CASE(killedInBody, HarnessFixture, killsTheProcess);
  const ChildRun body = runInChild(killedInBody);
  EXPECT_TRUE(body.killedBySignal);
  // The name without a verdict shows that the line's beginning is flushed before the body starts,
  // which tells a reader which case was fatal.
  EXPECT_EQ("Testing HarnessFixture/passes: OK\n"
            "Testing HarnessFixture/killsTheProcess: ",
            body.out);

  JsonTest::Runner abortedInConstructor;
  REGISTER_CASE(abortedInConstructor, HarnessFixture, passes);
  REGISTER_CASE(abortedInConstructor, AbortsWhenBuilt, neverRuns);
  const ChildRun constructor = runInChild(abortedInConstructor);
  EXPECT_TRUE(constructor.killedBySignal);
  // Here the fatal case leaves no trace, because its line begins only after the object has been
  // built.
  EXPECT_EQ("Testing HarnessFixture/passes: OK\n", constructor.out);
}

} // namespace
