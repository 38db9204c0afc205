/*
 * Collects the failed checks of test cases, runs the cases by name or all together, and turns the
 * outcome into a text report and an exit status. A command line selects case factories; the runner
 * builds a case from its factory, hands it a fresh result and lets its checks write failure
 * records there. Verdict lines appear while the cases run, whereas the records of failed cases are
 * kept as copies and printed after the last one. Standard output is flushed and tested at the very
 * end, since a lost report overrides the status of the run.
 */
#include "jsontest.h"
#include <cerrno>  // on line 2, so that the lines of the records below stay
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace JsonTest {

// TestResult

TestResult::TestResult()
    : predicateId_(1), predicateStackTail_(&rootPredicateNode_),
      rootPredicateNode_(), lastUsedPredicateId_(0), messageTarget_(nullptr) {
  // Context ids start at 1, so id 0 here and a last used id of 0 mean that no context has a header
  // yet.
  rootPredicateNode_.id_ = 0;
  rootPredicateNode_.next_ = nullptr;
}

// Delegating first gives the root node its id, which the assignment does not set.
TestResult::TestResult(const TestResult& other) : TestResult() {
  *this = other;
}

TestResult& TestResult::operator=(const TestResult& other) {
  if (this == &other)
    return *this;
  predicateId_ = other.predicateId_;
  // The tail must point at this object's own root: the other's tail is its root or a context in
  // the scope of a running check.
  predicateStackTail_ = &rootPredicateNode_;
  rootPredicateNode_.next_ = nullptr;
  failures_ = other.failures_;
  name_ = other.name_;
  lastUsedPredicateId_ = other.lastUsedPredicateId_;
  messageTarget_ = nullptr;
  // The target is a pointer into the other's records, so it is translated by position: a target at
  // the other's record 2 becomes this object's record 2. Without a match it stays null.
  for (Failures::size_type index = 0; index < other.failures_.size(); ++index)
    if (&other.failures_[index] == other.messageTarget_)
      messageTarget_ = &failures_[index];
  return *this;
}

void TestResult::setTestName(const std::string& name) { name_ = name; }

const std::string& TestResult::name() const { return name_; }

TestResult& TestResult::addFailure(const char* file, unsigned int line,
                                   const char* expr) {
  // Write the header of every enclosing context that has none yet, at its
  // depth, so the failure below appears under the calls that led to it.
  unsigned int nestingLevel = 0;
  // Ids grow from the outermost context inwards and are not reused, so one above
  // lastUsedPredicateId_ has no header yet. With contexts 1 and 2 open, the first failure writes
  // headers at levels 0 and 1 and itself at level 2; a second one there adds just its own record.
  // If 2 then ends and 3 opens, a failure adds 3's header at level 1.
  for (PredicateContext* context = rootPredicateNode_.next_;
       context != nullptr; context = context->next_) {
    if (context->id_ > lastUsedPredicateId_) {
      lastUsedPredicateId_ = context->id_;
      addFailureInfo(context->file_, context->line_, context->expr_,
                     nestingLevel);
      // Lets popPredicateContext direct text streamed after the call to this header.
      context->failure_ = &failures_.back();
    }
    ++nestingLevel;
  }
  addFailureInfo(file, line, expr, nestingLevel);
  messageTarget_ = &failures_.back();
  return *this;
}

// Headers are written only on the way to a failure record, so any record at all means a failed
// check.
bool TestResult::failed() const { return !failures_.empty(); }

void TestResult::printFailure(bool printTestName, bool known) const {
  if (failures_.empty())
    return;
  if (printTestName)
    printf("* Detail of %s test failure%s:\n", name_.c_str(),
           known ? " (known)" : "");
  for (const Failure& failure : failures_) {
    const std::string indent(failure.nestingLevel_ * 2, ' ');
    if (failure.file_ != nullptr)
      printf("%s%s(%u): ", indent.c_str(), failure.file_, failure.line_);
    // A record without expression text still ends its location line; with no location either,
    // nothing is printed before the message.
    if (!failure.expr_.empty())
      printf("%s\n", failure.expr_.c_str());
    else if (failure.file_ != nullptr)
      printf("\n");
    if (!failure.message_.empty()) {
      const std::string reindented = indentText(failure.message_, indent + "  ");
      printf("%s\n", reindented.c_str());
    }
  }
}

// Gives the words, where the stream in the general template would print 1 or 0.
TestResult& TestResult::operator<<(bool value) {
  return addToLastFailure(value ? "true" : "false");
}

TestResult& TestResult::operator<<(Json::Int64 value) {
  if (messageTarget_ == nullptr)
    return *this;
  return addToLastFailure(Json::valueToString(value));
}

TestResult& TestResult::operator<<(Json::UInt64 value) {
  if (messageTarget_ == nullptr)
    return *this;
  return addToLastFailure(Json::valueToString(value));
}

TestResult& TestResult::addToLastFailure(const std::string& message) {
  // Text streamed before anything failed has no record to go to.
  if (messageTarget_ != nullptr)
    messageTarget_->message_ += message;
  return *this;
}

void TestResult::addFailureInfo(const char* file, unsigned int line,
                                const char* expr, unsigned int nestingLevel) {
  Failure failure;
  failure.file_ = file;
  failure.line_ = line;
  // A std::string must not be built from a null pointer; the expression stays empty instead.
  if (expr != nullptr)
    failure.expr_ = expr;
  failure.nestingLevel_ = nestingLevel;
  failures_.push_back(failure);
}

std::string TestResult::indentText(const std::string& text,
                                   const std::string& indent) {
  std::string reindented;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    // The last line may lack a newline. For "a\nb" the first pass takes "a\n"; the second finds
    // none, sets end to 2 and takes "b". A text ending in a newline gets no extra indented line
    // after it.
    if (end == std::string::npos)
      end = text.size() - 1;
    reindented += indent;
    reindented += text.substr(start, end - start + 1);
    start = end + 1;
  }
  return reindented;
}

// TestCase

TestCase::TestCase() : result_(nullptr) {}

TestCase::~TestCase() = default;

void TestCase::run(TestResult& result) {
  // The check forms write through this pointer, which is null before run, so a case's constructor
  // cannot use them. The result must outlive the case's use of it.
  result_ = &result;
  runTestCase();
}

// ConstructorFailureCase

ConstructorFailureCase::ConstructorFailureCase(const char* testName,
                                               const char* what)
    : testName_(testName), what_(what) {}

const char* ConstructorFailureCase::testName() const { return testName_; }

void ConstructorFailureCase::runTestCase() {
  result_->addFailure(__FILE__, __LINE__, "Unexpected exception caught:")
      << what_;
}

// Runner

Runner::Runner() = default;

Runner& Runner::add(TestCaseFactory factory) {
  tests_.push_back(factory);
  return *this;
}

void Runner::setKnownFailures(std::set<std::string> names) {
  knownFailures_ = std::move(names);
}

bool Runner::isKnown(const std::string& testName) const {
  return knownFailures_.count(testName) != 0;
}

unsigned int Runner::testCount() const {
  return static_cast<unsigned int>(tests_.size());
}

// Builds a whole case just to ask its name, so listing and lookup run constructors too. The index
// is not checked and must be below testCount().
std::string Runner::testNameAt(unsigned int index) const {
  std::unique_ptr<TestCase> test(tests_[index]());
  return test->testName();
}

void Runner::runTestAt(unsigned int index, TestResult& result) const {
  std::unique_ptr<TestCase> test(tests_[index]());
  result.setTestName(test->testName());
  printf("Testing %s: ", test->testName());
  // Flushed before the case runs, so that its name is already out if it crashes the process.
  fflush(stdout);
  try {
    test->run(result);
  } catch (const std::exception& e) {
    result.addFailure(__FILE__, __LINE__, "Unexpected exception caught:")
        << e.what();
  }
  // The case is destroyed before the verdict is read, so a failure recorded in its destructor
  // still counts.
  test.reset();
  const bool known = isKnown(result.name());
  printf("%s%s\n", result.failed() ? "FAILED" : "OK",
         !known ? "" : result.failed() ? " (known)" : " (known to fail, passed)");
  fflush(stdout);
}

bool Runner::runAllTest(bool printSummary) const {
  const unsigned int count = testCount();
  std::deque<TestResult> failures;
  unsigned int knownFailedCount = 0;
  unsigned int knownPassedCount = 0;
  for (unsigned int index = 0; index < count; ++index) {
    // A new result per case keeps records, context ids and the message target from carrying over.
    TestResult result;
    runTestAt(index, result);
    if (result.failed())
      failures.push_back(result);
    if (isKnown(result.name()))
      ++(result.failed() ? knownFailedCount : knownPassedCount);
  }
  for (const TestResult& result : failures)
    result.printFailure(count > 1, isKnown(result.name()));
  // The kept failures include the known ones. Of 10 cases with 3 failed, one of them known,
  // failedCount is 2; if 2 other known cases passed, the summary says 7/10 passed, and the run
  // fails on either count.
  const unsigned int failedCount =
      static_cast<unsigned int>(failures.size()) - knownFailedCount;
  if (printSummary)
    this->printSummary(count, failedCount, knownFailedCount, knownPassedCount);
  return failedCount == 0 && knownPassedCount == 0;
}

void Runner::printSummary(unsigned int count, unsigned int failedCount,
                          unsigned int knownFailedCount,
                          unsigned int knownPassedCount) const {
  if (failedCount + knownFailedCount + knownPassedCount == 0) {
    printf("All %u tests passed\n", count);
    return;
  }
  std::string parts;
  const auto part = [&parts](unsigned int number, const char* what) {
    if (number == 0)
      return;
    parts += (parts.empty() ? "" : ", ") + std::to_string(number) + what;
  };
  part(failedCount, " failure(s)");
  part(knownFailedCount, " known failure(s)");
  part(knownPassedCount, " known to fail, passed");
  printf("%u/%u tests passed (%s)\n",
         count - failedCount - knownFailedCount, count, parts.c_str());
}

// The first match wins, and indexOut is left untouched when there is none.
bool Runner::testIndex(const std::string& testName,
                       unsigned int& indexOut) const {
  const unsigned int count = testCount();
  for (unsigned int index = 0; index < count; ++index) {
    if (testNameAt(index) == testName) {
      indexOut = index;
      return true;
    }
  }
  return false;
}

void Runner::listTests() const {
  const unsigned int count = testCount();
  for (unsigned int index = 0; index < count; ++index)
    printf("%s\n", testNameAt(index).c_str());
}

namespace {

// A report that did not reach standard output (a full disk, a closed pipe)
// must not pass for one that did.
int checkStandardOutput(int status) {
  // Cleared because ferror can report an earlier write's error while this flush succeeds; the
  // message then gives no reason rather than a stale one.
  errno = 0;
  if (fflush(stdout) == 0 && !ferror(stdout))
    return status;
  // Saved before fprintf, which may change errno.
  const int error = errno;
  fprintf(stderr, "cannot write the test report on standard output%s%s\n",
          error != 0 ? ": " : "", error != 0 ? strerror(error) : "");
  return 2;
}

} // namespace

int Runner::runCommandLine(int argc, const char* argv[]) const {
  return checkStandardOutput(runCases(argc, argv));
}

int Runner::runCases(int argc, const char* argv[]) const {
  Runner subrunner;
  // Without the known names, a selected case that is known to fail would count as a new failure.
  subrunner.knownFailures_ = knownFailures_;
  // Options act in order: --list-tests returns at once, dropping any selection made before it, and
  // a repeated --test name runs its case again.
  for (int index = 1; index < argc; ++index) {
    const std::string opt = argv[index];
    if (opt == "--list-tests") {
      listTests();
      return 0;
    }
    if (opt == "--test-auto") {
      preventDialogOnCrash();
    } else if (opt == "--test") {
      ++index;
      if (index < argc) {
        unsigned int testNameIndex;
        if (testIndex(argv[index], testNameIndex)) {
          subrunner.add(tests_[testNameIndex]);
        } else {
          fprintf(stderr, "Test '%s' does not exist!\n", argv[index]);
          return 2;
        }
      } else {
        printUsage(argv[0]);
        return 2;
      }
    } else {
      printUsage(argv[0]);
      return 2;
    }
  }
  bool succeeded;
  // A single selected case prints no summary; with no selection, all cases run.
  if (subrunner.testCount() > 0)
    succeeded = subrunner.runAllTest(subrunner.testCount() > 1);
  else
    succeeded = runAllTest(true);
  return succeeded ? 0 : 1;
}

void Runner::printUsage(const char* appName) {
  printf("Usage: %s [options]\n"
         "\n"
         "If --test is not specified, then all the test cases be run.\n"
         "\n"
         "Valid options:\n"
         "--list-tests: print the name of all test cases on the standard\n"
         "              output and exit.\n"
         "--test TESTNAME: executes the test case with the specified name.\n"
         "                 May be repeated.\n"
         "--test-auto: prevent dialog prompting for debugging on crash.\n",
         appName);
}

void Runner::preventDialogOnCrash() {
#if defined(_WIN32)
  // SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX
  SetErrorMode(0x8003);
#endif
  // Elsewhere a console process raises no such dialogs: nothing to do.
}

// Comparisons

std::string ToJsonString(const char* toConvert) {
  return std::string(toConvert);
}

TestResult& reportStringsDiffer(TestResult& result,
                                const std::string& expected,
                                const std::string& actual, const char* file,
                                unsigned int line, const char* expr) {
  // Must come first: it makes the new record the target that both lines below are appended to.
  result.addFailure(file, line, expr);
  result << "Expected: '" << expected << "'\n";
  result << "Actual  : '" << actual << "'";
  return result;
}

} // namespace JsonTest
