/*
 * Sits between Google Benchmark and the display reporter: batches of results are recorded as they
 * pass through, then forwarded. Recording splits a name into operation and shape and files the CPU
 * time under the full name. Once the runs are over, print looks the names up again, pairing each
 * operation with the limit on the same shape, and writes the ratios. Called before any results
 * arrive, it writes nothing.
 */
#include "limit_summary.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

namespace {

// Needs at least one value. The copy is sorted, so the caller's list keeps its order. For 1, 2, 4,
// 8 the middle is 2 and the result (2 + 4) / 2 = 3.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1)
    return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

// Keeps the lowest family index, that is the first registration, of a name.
void addFirstIndex(std::map<std::string, std::int64_t>& indexes,
                   const std::string& name, std::int64_t index) {
  const auto known = indexes.emplace(name, index).first;
  // Results can arrive out of registration order, so a later, smaller index must still win: 5 then
  // 2 leaves 2.
  known->second = std::min(known->second, index);
}

std::vector<std::string> inOrder(const std::map<std::string, std::int64_t>& indexes) {
  std::vector<std::pair<std::int64_t, std::string>> ordered;
  for (const auto& [name, index] : indexes)
    ordered.emplace_back(index, name);
  std::sort(ordered.begin(), ordered.end());
  std::vector<std::string> names;
  for (const auto& entry : ordered)
    names.push_back(entry.second);
  return names;
}

} // namespace

// The display is owned from here on and must not be null, as the forwarding methods use it
// unchecked.
LimitSummary::LimitSummary(std::unique_ptr<benchmark::BenchmarkReporter> display,
                           std::string limitOperation)
    : display_(std::move(display)), limitOperation_(std::move(limitOperation)) {}

bool LimitSummary::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

// With --benchmark_display_aggregates_only the display, and so this
// reporter, sees only the aggregates of the repetitions, the median among them.
void LimitSummary::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const bool isMedian =
        run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Other aggregates, such as the mean, would distort the figures, and zero iterations would
    // divide by zero below.
    if ((run.run_type != Run::RT_Iteration && !isMedian) ||
        run.error_occurred || run.iterations == 0)
      continue;
    const std::string& name = run.run_name.function_name;
    // Only the first slash splits: "copy/deep" gives "copy" and "deep". A name without one is
    // still displayed, but stays out of the table.
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos)
      continue;
    addFirstIndex(operations_, name.substr(0, slash), run.family_index);
    addFirstIndex(shapes_, name.substr(slash + 1), run.family_index);
    // The adjusted time is in the run's display unit, so dividing by the multiplier restores
    // seconds: 250 us / 1e6 = 0.00025 s.
    if (isMedian)
      medianSecondsPerDocument_[name] = run.GetAdjustedCPUTime() /
                                        benchmark::GetTimeUnitMultiplier(run.time_unit);
    else
      secondsPerDocument_[name].push_back(run.cpu_accumulated_time /
                                          static_cast<double>(run.iterations));
  }
  display_->ReportRuns(runs);
}

double LimitSummary::medianSeconds(const std::string& name) const {
  // Single repetitions take precedence over a reported median.
  const auto runs = secondsPerDocument_.find(name);
  if (runs != secondsPerDocument_.end())
    return median(runs->second);
  const auto aggregate = medianSecondsPerDocument_.find(name);
  if (aggregate != medianSecondsPerDocument_.end())
    return aggregate->second;
  return -1;
}

void LimitSummary::Finalize() { display_->Finalize(); }

std::ostream& LimitSummary::summaryStream() const {
  if (dynamic_cast<benchmark::ConsoleReporter*>(display_.get()) != nullptr)
    return display_->GetOutputStream();
  return std::cerr;
}

void LimitSummary::print(std::ostream& out) const {
  const std::vector<std::string> operations = inOrder(operations_);
  const std::vector<std::string> shapes = inOrder(shapes_);
  std::size_t operationWidth = 0;
  for (const std::string& operation : operations)
    operationWidth = std::max(operationWidth, operation.size());

  // Rows are buffered so that nothing, not even the heading, is written when no ratio exists.
  std::string table;
  char cell[64];
  bool anyRatio = false;
  for (const std::string& operation : operations) {
    if (operation == limitOperation_)
      continue;
    table += operation + std::string(operationWidth - operation.size(), ' ');
    for (const std::string& shape : shapes) {
      const double measured = medianSeconds(operation + "/" + shape);
      const double limit = medianSeconds(limitOperation_ + "/" + shape);
      const int width = static_cast<int>(std::max<std::size_t>(shape.size(), 8));
      // A dash marks a pair lacking either time; a zero limit is excluded too, as the divisor.
      if (measured < 0 || limit <= 0) {
        std::snprintf(cell, sizeof cell, "  %*s", width, "-");
      } else {
        std::snprintf(cell, sizeof cell, "  %*.1f", width, measured / limit);
        anyRatio = true;
      }
      table += cell;
    }
    table += '\n';
  }
  if (!anyRatio)
    return;

  out << "\nTime per document over " << limitOperation_
      << "'s on the same document (medians of CPU time; 1 is the limit):\n"
      << std::string(operationWidth, ' ');
  for (const std::string& shape : shapes) {
    // Must match the width used for the rows, or the columns would not line up.
    const int width = static_cast<int>(std::max<std::size_t>(shape.size(), 8));
    std::snprintf(cell, sizeof cell, "  %*s", width, shape.c_str());
    out << cell;
  }
  out << '\n' << table;
}
