// Cost of one passing check of each form, next to the equivalent GoogleTest
// assertion and the bare comparison, printed side by side at the end.
#include <jsontest.h>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Opaque to the optimiser, like a shared check of the suite.
__attribute__((noinline)) void emptyCall() { benchmark::ClobberMemory(); }

// The source of the operands. Each benchmark function builds its own Inputs before the timed loop,
// so this construction is not measured.
struct Inputs {
  int number = 123456789;
  std::string text = "sometext with space, long enough for the heap";
  Json::Value value;
  // Assigning by key turns the null value into an object. With an integer and a string member,
  // comparing two copies has to go through both kinds.
  Inputs() {
    value["id"] = 1234;
    value["name"] = "sometext";
  }
};

// Each benchmark compares two equal copies, so every check passes.
#define HARNESS_BENCHMARK(name, setup, check)                                  \
  void name(benchmark::State& state) {                                         \
    JsonTest::TestResult result;                                               \
    JsonTest::TestResult* result_ = &result;                                   \
    setup;                                                                     \
    for (auto _ : state) {                                                     \
      benchmark::DoNotOptimize(a);                                             \
      benchmark::DoNotOptimize(b);                                             \
      check;                                                                   \
    }                                                                          \
    if (result.failed())                                                       \
      state.SkipWithError("a check failed");                                   \
  }

// The same loop without a TestResult, for checks that do not use result_. The setup must declare a
// and b, since the loop passes both to DoNotOptimize; that cost falls on all three sides alike.
// The check is pasted as a statement, so a braced block works too.
#define OTHER_BENCHMARK(name, setup, check)                                    \
  void name(benchmark::State& state) {                                         \
    setup;                                                                     \
    for (auto _ : state) {                                                     \
      benchmark::DoNotOptimize(a);                                             \
      benchmark::DoNotOptimize(b);                                             \
      check;                                                                   \
    }                                                                          \
  }

// The last declaration has no semicolon because the benchmark macros add one after the setup. The
// same holds for the three setups below.
#define INTS                                                                   \
  Inputs in;                                                                   \
  int a = in.number;                                                           \
  int b = in.number
// Two separate strings with their own buffers, so equality has to compare the characters: all 45
// of them, as the texts match.
#define STRINGS                                                                \
  Inputs in;                                                                   \
  std::string a = in.text;                                                     \
  std::string b = in.text
// Copying a Json::Value copies its members, so a and b share no tree and equality walks both.
#define VALUES                                                                 \
  Inputs in;                                                                   \
  Json::Value a = in.value;                                                    \
  Json::Value b = in.value
// The check ignores these two; they exist because the loop names a and b.
#define CALLS                                                                  \
  int a = 0;                                                                   \
  int b = 0

// The benchmarks come in threes, one form on the same setup for harness, gtest and bare, so that
// the ratios in the table reflect the check and not its operands.
HARNESS_BENCHMARK(harnessTrue, INTS, CHECK_TRUE(a == b))
OTHER_BENCHMARK(gtestTrue, INTS, EXPECT_TRUE(a == b))
OTHER_BENCHMARK(bareTrue, INTS, benchmark::DoNotOptimize(a == b))

HARNESS_BENCHMARK(harnessEqualInt, INTS, CHECK_EQUAL(a, b))
OTHER_BENCHMARK(gtestEqualInt, INTS, EXPECT_EQ(a, b))
OTHER_BENCHMARK(bareEqualInt, INTS, benchmark::DoNotOptimize(a == b))

HARNESS_BENCHMARK(harnessEqualString, STRINGS, CHECK_EQUAL(a, b))
OTHER_BENCHMARK(gtestEqualString, STRINGS, EXPECT_EQ(a, b))
OTHER_BENCHMARK(bareEqualString, STRINGS, benchmark::DoNotOptimize(a == b))

HARNESS_BENCHMARK(harnessEqualValue, VALUES, CHECK_EQUAL(a, b))
OTHER_BENCHMARK(gtestEqualValue, VALUES, EXPECT_EQ(a, b))
OTHER_BENCHMARK(bareEqualValue, VALUES, benchmark::DoNotOptimize(a == b))

HARNESS_BENCHMARK(harnessStringEqual, STRINGS, CHECK_STRING_EQUAL(a, b))
OTHER_BENCHMARK(gtestStringEqual, STRINGS, EXPECT_EQ(a, b))
OTHER_BENCHMARK(bareStringEqual, STRINGS, benchmark::DoNotOptimize(a == b))

HARNESS_BENCHMARK(harnessPred, CALLS, CHECK_PRED(emptyCall()))
OTHER_BENCHMARK(gtestPred, CALLS, {
  SCOPED_TRACE("emptyCall()");
  emptyCall();
})
OTHER_BENCHMARK(barePred, CALLS, emptyCall())

struct Row {
  // Serves as the table's first column and as the start of the benchmark names, under which the
  // medians are looked up. It must therefore be unique among the rows.
  const char* form;
  // Only printed; the function that is really run is chosen in main.
  const char* gtestForm;
};
// main refers to these rows by index, so their order must match the registerRow calls there. A row
// without such a call has no medians and is left out of the table.
const Row kRows[] = {
    {"CHECK_TRUE", "EXPECT_TRUE"},
    {"CHECK_EQUAL int", "EXPECT_EQ"},
    {"CHECK_EQUAL std::string", "EXPECT_EQ"},
    {"CHECK_EQUAL Json::Value", "EXPECT_EQ"},
    {"CHECK_STRING_EQUAL", "EXPECT_EQ"},
    {"CHECK_PRED empty call", "SCOPED_TRACE"},
};

// How long each benchmark runs: five repetitions of 0.1 s, whose median the
// table uses; a smoke run only shows that everything runs.
struct Timing {
  // In seconds, for each repetition rather than for all of them together.
  double minTime;
  int repetitions;
};
// With 6 rows of 3 sides, 18 benchmarks of 5 times 0.1 s take about 9 s or more.
const Timing kMeasure = {0.1, 5};
// Two repetitions are the fewest for which Google Benchmark reports aggregates; with one there
// would be no median and the table would be empty.
const Timing kSmoke = {0.0001, 2};

// Registers the three sides of a row as, for example, "CHECK_TRUE/harness", "CHECK_TRUE/gtest" and
// "CHECK_TRUE/bare". The table code in main builds the same names again, so the suffixes must
// change in both places.
void registerRow(const Row& row, const Timing& timing,
                 void (*harness)(benchmark::State&),
                 void (*gtest)(benchmark::State&),
                 void (*bare)(benchmark::State&)) {
  const std::string form = row.form;
  const struct {
    const char* side;
    void (*function)(benchmark::State&);
  } sides[] = {{"/harness", harness}, {"/gtest", gtest}, {"/bare", bare}};
  for (const auto& side : sides)
    benchmark::RegisterBenchmark((form + side.side).c_str(), side.function)
        ->MinTime(timing.minTime)
        ->Repetitions(timing.repetitions)
        ->ReportAggregatesOnly(true);
}

// Keeps the median time per iteration of every benchmark for the table.
class TableReporter : public benchmark::ConsoleReporter {
public:
  // Keyed by the registered name, such as "CHECK_EQUAL int/gtest"; read by main once the run is
  // over.
  std::map<std::string, double> nanoseconds_;

  // The key is function_name because the full run name also carries the minimum time and the
  // repetitions. The reported time is in the run's own unit, so it is scaled to nanoseconds: a run
  // in microseconds is multiplied by 1e9 / 1e6 = 1000.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        nanoseconds_[run.run_name.function_name] =
            run.GetAdjustedCPUTime() *
            benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
            benchmark::GetTimeUnitMultiplier(run.time_unit);
    // The base class still prints the usual console lines; without this call only the final table
    // would appear.
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

// Options: Google Benchmark's own, and --smoke for a run of a few
// milliseconds whose figures mean nothing.
int main(int argc, char** argv) {
  // Must come before the loop below: it takes the options it recognises out of argv, and a
  // --benchmark_filter left there would be refused as unknown.
  benchmark::Initialize(&argc, argv);
  bool smoke = false;
  for (int index = 1; index < argc; ++index) {
    if (std::string(argv[index]) == "--smoke") {
      smoke = true;
    } else {
      std::fprintf(stderr, "Unknown argument: %s\n", argv[index]);
      return 2;
    }
  }
  const Timing& timing = smoke ? kSmoke : kMeasure;
  // The index and the three functions must belong to the same form; nothing checks this, and a
  // mismatch would put figures under the wrong label.
  registerRow(kRows[0], timing, harnessTrue, gtestTrue, bareTrue);
  registerRow(kRows[1], timing, harnessEqualInt, gtestEqualInt, bareEqualInt);
  registerRow(kRows[2], timing, harnessEqualString, gtestEqualString,
              bareEqualString);
  registerRow(kRows[3], timing, harnessEqualValue, gtestEqualValue,
              bareEqualValue);
  registerRow(kRows[4], timing, harnessStringEqual, gtestStringEqual,
              bareStringEqual);
  registerRow(kRows[5], timing, harnessPred, gtestPred, barePred);

  // Stays owned by main and outlives the run, because the table is read from its map afterwards.
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  if (smoke)
    std::printf("\nSmoke run: the figures below are not measurements.\n");
  // The widths match those of the rows below, where %8.2f and the "ns" after it fill a column of
  // ten.
  std::printf("\n%-25s %-13s %10s %10s %10s %14s %13s\n", "form",
              "googletest", "harness", "googletest", "bare", "harness/gtest",
              "harness/bare");
  // Going through kRows keeps the order of the forms; the map would give them sorted by name.
  for (const Row& row : kRows) {
    const std::string form = row.form;
    const auto& times = reporter.nanoseconds_;
    // A row needs all three medians. A filter that matches only the harness side, for instance,
    // drops the whole row here, before at() could throw for a missing name.
    if (times.count(form + "/harness") == 0 ||
        times.count(form + "/gtest") == 0 || times.count(form + "/bare") == 0)
      continue; // left out by --benchmark_filter
    // For example, 6 ns for the harness against 3 ns for gtest gives 2.00 in the harness/gtest
    // column: above 1, the harness is the slower one.
    const double harness = times.at(form + "/harness");
    const double gtest = times.at(form + "/gtest");
    const double bare = times.at(form + "/bare");
    std::printf("%-25s %-13s %8.2fns %8.2fns %8.2fns %14.2f %13.2f\n",
                row.form, row.gtestForm, harness, gtest, bare,
                harness / gtest, harness / bare);
  }
  benchmark::Shutdown();
  return 0;
}
