// The candidates --minimize tries on a document, in the order it tries
// them: the values around a fault first, then whitespace, nesting peeled,
// elements dropped, a container replaced by a value, strings and digit runs
// shortened, and on a small document single bytes dropped.
#include "minimizer/reductions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conformance {
namespace {

std::vector<std::string> candidates(const std::string& text, std::size_t focus) {
  std::vector<std::string> made;
  for (const Reduction& reduction : planReductions(text, focus))
    made.push_back(applyReduction(text, reduction));
  return made;
}

struct Row {
  const char* name;
  std::string text;
  std::size_t focus;
  std::vector<std::string> first;  // the candidates that lead, in order
};

TEST(ReductionsTest, CandidatesComeInTheirOrder) {
  const std::size_t none = std::string::npos;
  const Row rows[] = {
      {"elements dropped, halves first, then each value alone", "[1, 2]", none,
       {"[1,2]", "[2]", "[1]", "1", "2", " 2]", "[1,", "1, 2]", "[, 2]"}},
      {"members dropped whole, then their values", "{\"a\": [10]}", none,
       {"{\"a\":[10]}", "{}", " [10]", "{\"a\": []}", "{\"a\": 10}",
        "{\"a\": [0]}", "{\"a\": [1]}"}},
      {"nesting peeled by halves before elements", "[[[[0]]]]", none,
       {"[[[[0]]]]", "[[0]]", "[]", "[[[0]]]"}},
      {"the value at the fault, innermost first", "[1,\"xy\"]", 4,
       {"\"xy\"", "[1,\"xy\"]", "[\"xy\"]", "[1]"}},
      {"whitespace inside strings kept", "[\" a \" ]", none,
       {"[\" a \"]", "[ ]", "\" a \"", "[\"a \" ]", "[\"  \" ]"}},
      {"no JSON text still shortens byte by byte", "ab", none,
       {"ab", "b", "a"}},
  };
  for (const Row& row : rows) {
    const std::vector<std::string> made = candidates(row.text, row.focus);
    ASSERT_GE(made.size(), row.first.size()) << row.name;
    EXPECT_EQ(std::vector<std::string>(made.begin(), made.begin() + row.first.size()),
              row.first)
        << row.name;
    EXPECT_EQ(made, candidates(row.text, row.focus)) << row.name;
  }
}

TEST(ReductionsTest, AnEmptyDocumentOnlyLosesWhitespace) {
  EXPECT_EQ(candidates("", std::string::npos), std::vector<std::string>{""});
}

// The scan is one pass: its work per byte stays the same however deep the
// document nests (a scan per level costs the depth per byte).
TEST(ReductionsTest, ScanWorkGrowsWithTheSizeNotTheDepth) {
  for (const std::size_t depth : {10u, 1000u, 100000u}) {
    const std::string text = std::string(depth, '[') + "[1, 2]" + std::string(depth, ']');
    const ReductionPlan plan(text);
    EXPECT_LE(plan.scanSteps(), 2 * text.size()) << depth;
  }
}

} // namespace
} // namespace conformance
