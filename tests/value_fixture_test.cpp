// The value fixture's helpers and shared checks, where the suite's own cases
// do not already pin them down.
#include <value_fixture.h>

#include <gtest/gtest.h>

#include <string>

#include "capture.h"

namespace {

TEST(ValueFixtureTest, Uint64ToDoubleRoundsToNearest) {
  EXPECT_EQ(0.0, uint64ToDouble(0));
  EXPECT_EQ(9223372036854775808.0, uint64ToDouble(Json::UInt64(1) << 63));
  // 2^64 - 1 has no double of its own; the nearest is 2^64.
  EXPECT_EQ(18446744073709551616.0, uint64ToDouble(kuint64max));
  // Halfway between two doubles: ties go to the even mantissa.
  EXPECT_EQ(9007199254740992.0, uint64ToDouble(9007199254740993u));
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
