// Forwards every result to the usual display and keeps each benchmark's CPU
// time per document, so that after the run each operation's time can be
// printed over the limit's time on the same document.
#ifndef BENCHMARK_LIMIT_SUMMARY_H_INCLUDED
#define BENCHMARK_LIMIT_SUMMARY_H_INCLUDED

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Benchmarks are named "operation/shape"; limitOperation names the one the
// others are divided by.
class LimitSummary : public benchmark::BenchmarkReporter {
public:
  LimitSummary(std::unique_ptr<benchmark::BenchmarkReporter> display,
               std::string limitOperation);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // The display's own stream when it prints a table, standard error when it
  // prints JSON or CSV, so as not to break that format.
  std::ostream& summaryStream() const;

  // One row per operation and one column per shape, in the order they were
  // registered: the median time per document over the limit's median on that shape.
  void print(std::ostream& out) const;

private:
  std::unique_ptr<benchmark::BenchmarkReporter> display_;
  std::string limitOperation_;
  // In the order of registration, whatever the order the benchmarks ran in.
  std::map<std::string, std::int64_t> operations_;
  std::map<std::string, std::int64_t> shapes_;
  // Seconds of CPU time per document, one entry per repetition, and the
  // median of the repetitions when only aggregates are reported.
  std::map<std::string, std::vector<double>> secondsPerDocument_;
  std::map<std::string, double> medianSecondsPerDocument_;

  // The median time of the benchmark, or a negative value if it did not run.
  double medianSeconds(const std::string& name) const;
};

#endif // BENCHMARK_LIMIT_SUMMARY_H_INCLUDED
