// library_observer through its command line: only "name: value" lines with
// unique names, the same bytes on every run, and a crash or an exception in
// one observation recorded as its value while the others go on.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"

namespace {

using Line = std::pair<std::string, std::string>;

// Runs the observer as a separate program, optionally with a shim preloaded. Core files are
// disabled because crashes are provoked on purpose, and the time limit keeps a hanging observer
// from blocking the tests.
run_program::Result observe(const std::string& preload = "") {
  run_program::Options options;
  options.argv_ = {LIBRARY_OBSERVER};
  options.preload_ = preload;
  // Another locale must change nothing.
  options.set_ = {"LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
  options.limits_ = {{RLIMIT_CORE, 0}};
  options.timeLimitSeconds_ = 120;
  return run_program::run(options);
}

// Splits at the first ": ", so a value may contain the separator itself: "x: threw: planted" gives
// the name "x" and the value "threw: planted". A line without a separator is reported as a failure
// and skipped.
std::vector<Line> linesOf(const std::string& out) {
  std::vector<Line> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::size_t colon = line.find(": ");
    EXPECT_NE(colon, std::string::npos) << line;
    if (colon == std::string::npos) continue;
    lines.emplace_back(line.substr(0, colon), line.substr(colon + 2));
  }
  return lines;
}

// A missing name is recorded as a failure and yields an empty string, so the calling test goes on
// to its other expectations.
std::string valueOf(const std::vector<Line>& lines, const std::string& name) {
  for (const auto& line : lines)
    if (line.first == name) return line.second;
  ADD_FAILURE() << "no observation " << name;
  return "";
}

TEST(ObserverTest, printsOnlyUniquelyNamedLines) {
  const run_program::Result result = observe();
  ASSERT_EQ(result.status_, 0) << result.err_;
  EXPECT_EQ(result.err_, "");
  ASSERT_FALSE(result.out_.empty());
  // getline would accept an unfinished last line without notice, so the closing newline is checked
  // on the raw output.
  EXPECT_EQ(result.out_.back(), '\n');
  std::set<std::string> names;
  const std::vector<Line> lines = linesOf(result.out_);
  // A lower bound, so new observations can be added while a run that stops early still fails.
  EXPECT_GT(lines.size(), 300u);
  for (const auto& [name, value] : lines) {
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    // Allows printable ASCII only, from space to tilde; control characters and raw UTF-8 bytes
    // must have been escaped by the observer.
    for (unsigned char c : name + value)
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << name;
  }
}

TEST(ObserverTest, printsTheSameBytesTwice) {
  const run_program::Result first = observe();
  const run_program::Result second = observe();
  EXPECT_EQ(first.status_, 0);
  EXPECT_EQ(first.out_, second.out_);
}

TEST(ObserverTest, escapesBytesAndBackslashes) {
  const std::vector<Line> lines = linesOf(observe().out_);
  EXPECT_EQ(valueOf(lines, "stream_writer.emitUTF8.string_latin"), "\"\\xC3\\xA9\"");
  // The observer doubles each backslash of the JSON text: the JSON escape \" is printed as \\" and
  // an escaped backslash as four. The C++ literal then doubles them once more.
  EXPECT_EQ(valueOf(lines, "stream_writer.defaults.string_escapes"),
            "\"q\\\\\"b\\\\\\\\s/\"");
  EXPECT_EQ(valueOf(lines, "stream_writer.defaults.array_empty"), "[]");
  EXPECT_EQ(valueOf(lines, "conversion.string_number.asInt"),
            "threw: Value is not convertible to Int.");
}

TEST(ObserverTest, plantedCrashAndExceptionAreRecorded) {
#ifndef PLANTED_FAULTS_SHIM
  GTEST_SKIP() << "shims cannot be preloaded here: " << SHIM_UNAVAILABLE;
#else
  const std::vector<Line> plain = linesOf(observe().out_);
  const run_program::Result result = observe(PLANTED_FAULTS_SHIM);
  EXPECT_EQ(result.status_, 0) << result.err_;
  const std::vector<Line> planted = linesOf(result.out_);
  // Must be an assertion that stops the test, since the loop below indexes both lists by the same
  // position. Equal names in equal order show that no observation was lost to the crash.
  ASSERT_EQ(planted.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(planted[i].first, plain[i].first);
  EXPECT_EQ(valueOf(planted, "value_to_string.default.double_1.5"), "crashed: SIGSEGV");
  EXPECT_EQ(valueOf(planted, "value_to_string.decimalPlaces.17.double_1.5"),
            "crashed: SIGSEGV");
  EXPECT_EQ(valueOf(planted, "value_to_string.default.double_2.5"), "threw: planted");
  // Observations without a planted fault must keep the values of the plain run, even those made
  // with the same function.
  for (const char* name : {"value_to_string.default.double_3.0",
                           "value_to_string.default.double_0.1",
                           "value_to_string.uint64_max", "comparison.null.null"})
    EXPECT_EQ(valueOf(planted, name), valueOf(plain, name)) << name;
#endif
}

TEST(ObserverTest, refusesArguments) {
  run_program::Options options;
  options.argv_ = {LIBRARY_OBSERVER, "--bogus"};
  const run_program::Result result = run_program::run(options);
  EXPECT_EQ(result.status_, 2);
  EXPECT_EQ(result.out_, "");
  // The usage text belongs on standard error, and standard output stays empty so that no line can
  // be mistaken for an observation.
  EXPECT_NE(result.err_.find("usage: library_observer"), std::string::npos);
}

} // namespace
