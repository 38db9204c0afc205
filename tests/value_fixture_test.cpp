// The value fixture's helpers and shared checks, where the suite's own cases
// do not already pin them down.
#include <value_fixture.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"

namespace {

TEST(ValueFixtureTest, Uint64ToDoubleRoundsToNearest) {
  EXPECT_EQ(0.0, uint64ToDouble(0));
  EXPECT_EQ(9223372036854775808.0, uint64ToDouble(Json::UInt64(1) << 63));
  // 2^64 - 1 has no double of its own; the nearest is 2^64.
  EXPECT_EQ(18446744073709551616.0, uint64ToDouble(kuint64max));
  // Halfway between two doubles: ties go to the even mantissa, which is
  // below the tie in the first row and above it in the second.
  EXPECT_EQ(9007199254740992.0, uint64ToDouble(9007199254740993u));
  EXPECT_EQ(9007199254740996.0, uint64ToDouble(9007199254740995u));
}

TEST(ValueFixtureTest, NormalizeFloatingPointStr) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"1234.0", "1234.0"},       {"0e0", "0e0"},
      {"1234e010", "1234e10"},    {"1234e+010", "1234e+10"},
      {"1234E-010", "1234E-10"},  {"1234e+100", "1234e+100"},
      {"1234e000", "1234e0"},     {"1234e", "1234e0"},
      {"1234E+", "1234E+0"},      {"-1.5e-07", "-1.5e-7"},
      {"", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.out, ValueTest::normalizeFloatingPointStr(row.in))
        << "input: " << row.in;
}

TEST(ValueFixtureTest, FreshFixtureHoldsItsSampleValues) {
  struct Probe : ValueTest {
    const char* testName() const override { return "Probe/values"; }
    void runTestCase() override {}
  } probe;
  EXPECT_EQ(1u, probe.array1_.size());
  EXPECT_EQ(1234, probe.array1_[0].asInt());
  EXPECT_EQ(1u, probe.object1_.size());
  EXPECT_EQ(1234, probe.object1_["id"].asInt());
  EXPECT_EQ(Json::uintValue, probe.smallUnsignedInteger_.type());
  EXPECT_EQ(2147483647u, probe.smallUnsignedInteger_.asUInt());
  EXPECT_EQ(0.00390625, probe.float_.asDouble());
}

// A value fixture whose shared checks write into a result of the test's own,
// called directly, so their records are at level 0.
class SharedChecks : public ValueTest {
public:
  explicit SharedChecks(JsonTest::TestResult& result) { result_ = &result; }
  const char* testName() const override { return "Probe/sharedChecks"; }

private:
  void runTestCase() override {}
};

std::string records(const JsonTest::TestResult& result) {
  return capture::normaliseLocations(
      capture::run([&] { result.printFailure(false); }).out);
}

TEST(ValueFixtureTest, CheckIsReportsTheOneWrongFlag) {
  struct Row {
    bool ValueTest::IsCheck::*flag;
    const char* predicate;
  };
  const Row rows[] = {
      {&ValueTest::IsCheck::isObject_, "isObject"},
      {&ValueTest::IsCheck::isArray_, "isArray"},
      {&ValueTest::IsCheck::isBool_, "isBool"},
      {&ValueTest::IsCheck::isString_, "isString"},
      {&ValueTest::IsCheck::isNull_, "isNull"},
      {&ValueTest::IsCheck::isInt_, "isInt"},
      {&ValueTest::IsCheck::isInt64_, "isInt64"},
      {&ValueTest::IsCheck::isUInt_, "isUInt"},
      {&ValueTest::IsCheck::isUInt64_, "isUInt64"},
      {&ValueTest::IsCheck::isIntegral_, "isIntegral"},
      {&ValueTest::IsCheck::isDouble_, "isDouble"},
      {&ValueTest::IsCheck::isNumeric_, "isNumeric"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.predicate);
    JsonTest::TestResult result;
    SharedChecks fixture(result);
    // The right answers for null, but for the one flag of the row.
    ValueTest::IsCheck checks;
    checks.isNull_ = true;
    checks.*row.flag = !(checks.*row.flag);
    fixture.checkIs(fixture.null_, checks);
    const std::string predicate = row.predicate;
    const bool expected = checks.*row.flag;
    EXPECT_EQ("FILE(LINE): check." + predicate + "_ == value." + predicate +
                  "()\n" + "  Expected: " + (expected ? "true" : "false") +
                  "\n" + "  Actual  : " + (expected ? "false" : "true") + "\n",
              records(result));
  }
}

TEST(ValueFixtureTest, MemberCountReportsSizeAndBothIterators) {
  JsonTest::TestResult result;
  SharedChecks fixture(result);
  fixture.checkMemberCount(fixture.array1_, 2);
  EXPECT_EQ("FILE(LINE): expectedCount == value.size()\n"
            "  Expected: 2\n"
            "  Actual  : 1\n"
            "FILE(LINE): expectedCount == count\n"
            "  Expected: 2\n"
            "  Actual  : 1Json::Value::iterator\n"
            "FILE(LINE): checkConstMemberCount(value, expectedCount)\n"
            "  FILE(LINE): expectedCount == count\n"
            "    Expected: 2\n"
            "    Actual  : 1Json::Value::const_iterator\n",
            records(result));
}

TEST(ValueFixtureTest, OrderingChecksReportEachFailedComparison) {
  struct Row {
    const char* call;
    void (*check)(SharedChecks&);
    std::vector<const char*> failed;
  };
  const Row rows[] = {
      {"checkIsLess(2, 1)",
       [](SharedChecks& fixture) { fixture.checkIsLess(2, 1); },
       {"x < y", "y > x", "x <= y", "y >= x", "!(x >= y)", "!(y <= x)",
        "!(x > y)", "!(y < x)", "x.compare(y) < 0", "y.compare(x) >= 0"}},
      {"checkIsEqual(1, 2)",
       [](SharedChecks& fixture) { fixture.checkIsEqual(1, 2); },
       {"x == y", "y == x", "y <= x", "x >= y", "!(x < y)", "!(y > x)",
        "x.compare(y) == 0", "y.compare(x) == 0"}},
      {"checkIsEqual(2, 1)",
       [](SharedChecks& fixture) { fixture.checkIsEqual(2, 1); },
       {"x == y", "y == x", "x <= y", "y >= x", "!(y < x)", "!(x > y)",
        "x.compare(y) == 0", "y.compare(x) == 0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    JsonTest::TestResult result;
    SharedChecks fixture(result);
    row.check(fixture);
    std::string expected;
    for (const char* check : row.failed)
      expected += std::string("FILE(LINE): ") + check + "\n";
    EXPECT_EQ(expected, records(result));
  }
}

CASE_FIXTURE(ValueTest, orderedPairAgainstItself) {
  CHECK_PRED(checkIsLess(1, 1));
  CHECK_PRED(checkIsEqual(2, 2));
  CHECK_PRED(checkMemberCount(integer_, 0));
  CHECK_PRED(checkMemberCount(null_, 0));
}

TEST(ValueFixtureTest, SharedChecksReportNestedUnderTheCall) {
  JsonTest::Runner runner;
  REGISTER_CASE(runner, ValueTest, orderedPairAgainstItself);
  const char* argv[] = {"prog"};
  int status = -1;
  const std::string out = capture::normaliseLocations(
      capture::run([&] { status = runner.runCommandLine(1, argv); }).out);
  EXPECT_EQ(1, status);
  // An equal pair fails seven of the twelve ordering checks; the last
  // one, compare() >= 0, also holds for equal values. The member counts
  // pass, and the iterator names they stream land on the last header
  // restored by a pop, as any text streamed after a passing check does.
  EXPECT_EQ("Testing ValueTest/orderedPairAgainstItself: FAILED\n"
            "FILE(LINE): checkIsLess(1, 1)\n"
            "  Json::Value::iteratorJson::Value::const_iterator"
            "Json::Value::iteratorJson::Value::const_iterator\n"
            "  FILE(LINE): x < y\n"
            "  FILE(LINE): y > x\n"
            "  FILE(LINE): !(x == y)\n"
            "  FILE(LINE): !(y == x)\n"
            "  FILE(LINE): !(x >= y)\n"
            "  FILE(LINE): !(y <= x)\n"
            "  FILE(LINE): x.compare(y) < 0\n"
            "0/1 tests passed (1 failure(s))\n",
            out);
}

} // namespace
