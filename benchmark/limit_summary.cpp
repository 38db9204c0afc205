#include "limit_summary.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1)
    return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end())
    names.push_back(name);
}

} // namespace

LimitSummary::LimitSummary(std::unique_ptr<benchmark::BenchmarkReporter> display,
                           std::string limitOperation)
    : display_(std::move(display)), limitOperation_(std::move(limitOperation)) {}

bool LimitSummary::ReportContext(const Context& context) {
  return display_->ReportContext(context);
}

void LimitSummary::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred ||
        run.iterations == 0)
      continue;
    const std::string& name = run.run_name.function_name;
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos)
      continue;
    addOnce(operations_, name.substr(0, slash));
    addOnce(shapes_, name.substr(slash + 1));
    secondsPerDocument_[name].push_back(run.cpu_accumulated_time /
                                        static_cast<double>(run.iterations));
  }
  display_->ReportRuns(runs);
}

void LimitSummary::Finalize() { display_->Finalize(); }

std::ostream& LimitSummary::summaryStream() const {
  if (dynamic_cast<benchmark::ConsoleReporter*>(display_.get()) != nullptr)
    return display_->GetOutputStream();
  return std::cerr;
}

void LimitSummary::print(std::ostream& out) const {
  std::size_t operationWidth = 0;
  for (const std::string& operation : operations_)
    operationWidth = std::max(operationWidth, operation.size());

  std::string table;
  char cell[64];
  bool anyRatio = false;
  for (const std::string& operation : operations_) {
    if (operation == limitOperation_)
      continue;
    table += operation + std::string(operationWidth - operation.size(), ' ');
    for (const std::string& shape : shapes_) {
      const auto measured = secondsPerDocument_.find(operation + "/" + shape);
      const auto limit = secondsPerDocument_.find(limitOperation_ + "/" + shape);
      const int width = static_cast<int>(std::max<std::size_t>(shape.size(), 8));
      if (measured == secondsPerDocument_.end() ||
          limit == secondsPerDocument_.end()) {
        std::snprintf(cell, sizeof cell, "  %*s", width, "-");
      } else {
        std::snprintf(cell, sizeof cell, "  %*.1f", width,
                      median(measured->second) / median(limit->second));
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
  for (const std::string& shape : shapes_) {
    const int width = static_cast<int>(std::max<std::size_t>(shape.size(), 8));
    std::snprintf(cell, sizeof cell, "  %*s", width, shape.c_str());
    out << cell;
  }
  out << '\n' << table;
}
