// A small xUnit-style check harness: results with failure records and nested
// check context, the case base class, the runner and the check forms.
#ifndef JSONTEST_H_INCLUDED
#define JSONTEST_H_INCLUDED

#include <json/json.h>

#include <deque>
#include <exception>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

// Failures are rare: marking the functions that record them cold keeps the
// passing path of every check a straight line.
#if defined(__GNUC__)
#define JSONTEST_COLD __attribute__((cold))
#else
#define JSONTEST_COLD
#endif

namespace JsonTest {

// One failed check, or the header of a shared-check call under which later
// failures are indented.
class Failure {
public:
  const char* file_ = nullptr; // static text; null prints no location
  unsigned int line_ = 0;
  std::string expr_;
  std::string message_;
  unsigned int nestingLevel_ = 0;
};

// One CHECK_PRED call in progress. It lives in the scope of the form and is
// only linked into the result's chain while the wrapped call runs.
struct PredicateContext {
  using Id = unsigned int;
  Id id_;
  const char* file_;
  unsigned int line_;
  const char* expr_;
  PredicateContext* next_;
  Failure* failure_; // header record written for this context, if any
};

// The record of one running case.
class TestResult {
public:
  TestResult();
  // A copy has the same name and records, and its message target is its own
  // record at the same place. The contexts of running CHECK_PRED calls stay
  // with the original, so the copy starts with none linked.
  TestResult(const TestResult& other);
  TestResult& operator=(const TestResult& other);

  // Written directly by CHECK_PRED when it links a context.
  PredicateContext::Id predicateId_;
  PredicateContext* predicateStackTail_;

  void setTestName(const std::string& name);
  const std::string& name() const;

  // Records a failed check; headers of enclosing contexts that have none yet
  // are written first. Streamed text then goes onto the new record.
  JSONTEST_COLD TestResult& addFailure(const char* file, unsigned int line,
                                       const char* expr = nullptr);

  // Unlinks the innermost context; text streamed afterwards goes onto its
  // header, if it has one. Defined here: every CHECK_PRED calls it.
  TestResult& popPredicateContext() {
    PredicateContext* innermost = predicateStackTail_;
    if (innermost == &rootPredicateNode_)
      return *this; // nothing linked
    // The chain is singly linked: walk from the root to the innermost
    // context's predecessor.
    PredicateContext* lastNode = &rootPredicateNode_;
    while (lastNode->next_ != innermost)
      lastNode = lastNode->next_;
    if (innermost->failure_ != nullptr)
      messageTarget_ = innermost->failure_;
    predicateStackTail_ = lastNode;
    lastNode->next_ = nullptr;
    return *this;
  }

  bool failed() const;

  // A known case's header says so.
  void printFailure(bool printTestName, bool known = false) const;

  // Appends the value's text to the current message target. With no target
  // the text would be dropped, so it is not even formatted.
  template <typename T> TestResult& operator<<(const T& value) {
    if (messageTarget_ == nullptr)
      return *this;
    std::ostringstream oss;
    oss << std::setprecision(16) << value;
    return addToLastFailure(oss.str());
  }
  TestResult& operator<<(bool value);
  TestResult& operator<<(Json::Int64 value);
  TestResult& operator<<(Json::UInt64 value);

private:
  TestResult& addToLastFailure(const std::string& message);
  void addFailureInfo(const char* file, unsigned int line, const char* expr,
                      unsigned int nestingLevel);
  static std::string indentText(const std::string& text,
                                const std::string& indent);

  // A deque keeps pointers to earlier records valid while records are added.
  using Failures = std::deque<Failure>;
  Failures failures_;
  std::string name_;
  PredicateContext rootPredicateNode_;
  PredicateContext::Id lastUsedPredicateId_;
  Failure* messageTarget_;
};

class TestCase {
public:
  TestCase();
  virtual ~TestCase();

  void run(TestResult& result);

  virtual const char* testName() const = 0;

protected:
  TestResult* result_;

private:
  virtual void runTestCase() = 0;
};

// Makes a new case object, owned by the caller.
using TestCaseFactory = TestCase* (*)();

// Stands in for a case whose constructor threw a standard exception: it has
// the case's name, and running it records the exception's text, so that
// listing and running the other cases go on.
class ConstructorFailureCase : public TestCase {
public:
  ConstructorFailureCase(const char* testName, const char* what);

  const char* testName() const override;

private:
  void runTestCase() override;

  const char* testName_; // static text
  std::string what_;
};

class Runner {
public:
  Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  Runner& add(TestCaseFactory factory);

  // Cases expected to fail. Their lines and records are marked, and the
  // status is 0 when only they fail; one that passes fails the run, so that
  // a fixed library is noticed. With none the report is unchanged.
  void setKnownFailures(std::set<std::string> names);

  // Returns 0 when every case that ran passed (or names were listed), 1 when
  // a case failed, 2 on a bad command line or when the report could not be
  // written on standard output (said on standard error).
  int runCommandLine(int argc, const char* argv[]) const;

  bool runAllTest(bool printSummary) const;
  unsigned int testCount() const;
  std::string testNameAt(unsigned int index) const;
  void runTestAt(unsigned int index, TestResult& result) const;

  static void printUsage(const char* appName);

private:
  int runCases(int argc, const char* argv[]) const;
  void listTests() const;
  bool testIndex(const std::string& testName, unsigned int& indexOut) const;
  static void preventDialogOnCrash();
  bool isKnown(const std::string& testName) const;
  void printSummary(unsigned int count, unsigned int failedCount,
                    unsigned int knownFailedCount,
                    unsigned int knownPassedCount) const;

  using Factories = std::deque<TestCaseFactory>;
  Factories tests_;
  std::set<std::string> knownFailures_;
};

// Records a failed equality check with both values as they compared. The
// values are copied only here, on the failure path, so that a passing check
// never needs the address of its operands.
template <typename U>
JSONTEST_COLD TestResult& reportNotEqual(TestResult& result, U expected,
                                         U actual, const char* file,
                                         unsigned int line, const char* expr) {
  result.addFailure(file, line, expr);
  result << "Expected: " << expected << "\n";
  result << "Actual  : " << actual;
  return result;
}

// The expected value is converted to the actual's type and compared there.
// Both sides are taken by reference and only a differing pair is formatted,
// so a passing check costs little more than the comparison itself.
template <typename T, typename U>
TestResult& checkEqual(TestResult& result, const T& expected, const U& actual,
                       const char* file, unsigned int line, const char* expr) {
  const U converted = static_cast<U>(expected);
  if (converted != actual)
    reportNotEqual(result, converted, actual, file, line, expr);
  return result;
}

// Same types: nothing to convert, and no copy of the expected side.
template <typename T>
TestResult& checkEqual(TestResult& result, const T& expected, const T& actual,
                       const char* file, unsigned int line, const char* expr) {
  if (expected != actual)
    reportNotEqual(result, expected, actual, file, line, expr);
  return result;
}

// The text up to the first zero byte.
std::string ToJsonString(const char* toConvert);
// The text as it is, zero bytes included.
inline const std::string& ToJsonString(const std::string& in) { return in; }

// Records a failed string comparison with both strings in quotes.
JSONTEST_COLD TestResult& reportStringsDiffer(TestResult& result,
                                              const std::string& expected,
                                              const std::string& actual,
                                              const char* file,
                                              unsigned int line,
                                              const char* expr);

// Byte for byte, zero bytes included.
inline TestResult& checkStringEqual(TestResult& result,
                                    const std::string& expected,
                                    const std::string& actual,
                                    const char* file, unsigned int line,
                                    const char* expr) {
  if (expected != actual)
    reportStringsDiffer(result, expected, actual, file, line, expr);
  return result;
}

// Ends a failure record and its streamed text as a void expression, the
// other branch of CHECK_TRUE's condition. Its & binds after the <<s.
struct Voidify {
  void operator&(const TestResult&) const {}
};

} // namespace JsonTest

// Check forms. They write into result_ of the case or fixture that uses them
// and record their source location and the text of their operands.
//
// A check's line is the line of its name, where the check starts, under
// every compiler. __LINE__ in the expansion of a function-like macro whose
// call spans several lines is the call's first line under GCC but its last
// under Clang; in an object-like macro it is the line of the macro's name
// under both. So each form is an object-like macro: JSONTEST_CHECK_LINE keeps
// the line of the form's name in a constant, and the function-like macro
// that follows takes the operands and reads the line from that constant.
// A form is therefore a statement, streamed text included, not an operand of
// a larger expression. The switch has only a default label: its statement
// runs once, and it has no else that an unbraced if/else around the check
// could pair with.
//
// One place stays apart: a check written inside the parentheses of another
// macro (in a lambda within CHECK_PRED's, say) is given the line of that
// macro's name by GCC and its own line by Clang. The suite has none.
#define JSONTEST_CHECK_LINE                                                    \
  switch (constexpr unsigned int jsontestCheckLine_ = __LINE__; 0)             \
  default:

// Text streamed after the form lands on the new record; when the condition
// holds, the streamed operands are not evaluated. The check proper is one
// conditional expression rather than an if statement, so that an unbraced
// if/else around it reads as written and draws no ambiguous-else warning.
#define CHECK_TRUE JSONTEST_CHECK_LINE JSONTEST_CHECK_TRUE
#define JSONTEST_CHECK_TRUE(expr)                                              \
  (expr) ? (void)0                                                             \
         : JsonTest::Voidify() &                                               \
               result_->addFailure(__FILE__, jsontestCheckLine_, #expr)

// Runs a call (usually a shared check) so that failures inside it are
// reported nested under the call's text. The context is unlinked also when
// the call throws.
#define CHECK_PRED JSONTEST_CHECK_LINE JSONTEST_CHECK_PRED
#define JSONTEST_CHECK_PRED(expr)                                              \
  do {                                                                         \
    JsonTest::PredicateContext predicateContext = {                            \
        result_->predicateId_, __FILE__, jsontestCheckLine_, #expr, nullptr,   \
        nullptr};                                                              \
    result_->predicateStackTail_->next_ = &predicateContext;                   \
    result_->predicateId_ += 1;                                                \
    result_->predicateStackTail_ = &predicateContext;                          \
    try {                                                                      \
      (expr);                                                                  \
    } catch (...) {                                                            \
      result_->popPredicateContext();                                          \
      throw;                                                                   \
    }                                                                          \
    result_->popPredicateContext();                                            \
  } while (false)

#define CHECK_EQUAL JSONTEST_CHECK_LINE JSONTEST_CHECK_EQUAL
#define JSONTEST_CHECK_EQUAL(expected, actual)                                 \
  JsonTest::checkEqual(*result_, expected, actual, __FILE__,                   \
                       jsontestCheckLine_, #expected " == " #actual)

#define CHECK_STRING_EQUAL JSONTEST_CHECK_LINE JSONTEST_CHECK_STRING_EQUAL
#define JSONTEST_CHECK_STRING_EQUAL(expected, actual)                          \
  JsonTest::checkStringEqual(*result_, JsonTest::ToJsonString(expected),       \
                             JsonTest::ToJsonString(actual), __FILE__,         \
                             jsontestCheckLine_, #expected " == " #actual)

// Any exception, of any type, is the passing outcome. The operand is run as
// a statement, so it may also be a declaration whose constructor must throw.
#define CHECK_THROWS JSONTEST_CHECK_LINE JSONTEST_CHECK_THROWS
#define JSONTEST_CHECK_THROWS(expr)                                            \
  do {                                                                         \
    bool threw = false;                                                        \
    try {                                                                      \
      expr;                                                                    \
    } catch (...) {                                                            \
      threw = true;                                                            \
    }                                                                          \
    if (!threw)                                                                \
      result_->addFailure(__FILE__, jsontestCheckLine_,                        \
                          "expected exception thrown: " #expr);                \
  } while (false)

// Declares the case class Test<FixtureType><name> on a fixture; the block
// that follows the form is the case body. When the constructor throws a
// standard exception, the factory returns a stand-in that reports it under
// the case's name; other exceptions travel on.
#define CASE_FIXTURE(FixtureType, name)                                        \
  class Test##FixtureType##name : public FixtureType {                         \
  public:                                                                      \
    static JsonTest::TestCase* factory() {                                     \
      try {                                                                    \
        return new Test##FixtureType##name();                                  \
      } catch (const std::exception& e) {                                      \
        return new JsonTest::ConstructorFailureCase(#FixtureType "/" #name,    \
                                                    e.what());                 \
      }                                                                        \
    }                                                                          \
    ~Test##FixtureType##name() override = default;                             \
    const char* testName() const override { return #FixtureType "/" #name; }   \
                                                                               \
  private:                                                                     \
    void runTestCase() override;                                               \
  };                                                                           \
                                                                               \
  void Test##FixtureType##name::runTestCase()

#define REGISTER_CASE(runner, FixtureType, name)                               \
  (runner).add(Test##FixtureType##name::factory)

#endif // JSONTEST_H_INCLUDED
