// The documents that library_benchmark reads and writes. Each is generated
// from a fixed seed with a generator of our own, so that every machine
// measures the very same bytes.
#ifndef BENCHMARK_DOCUMENTS_H_INCLUDED
#define BENCHMARK_DOCUMENTS_H_INCLUDED

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BenchmarkDocuments {

enum class Shape { numbers, strings, objects, deep };

struct ShapeInfo {
  Shape shape_;
  const char* name_;        // as it appears in benchmark names
  const char* description_; // one line for the benchmark's output
  std::uint64_t seed_;
};

// The four shapes, in the order the benchmark runs them.
const std::vector<ShapeInfo>& shapes();

// Size of each document at scale 1.
constexpr std::size_t nominalSize = 4 * 1000 * 1000;

// A document grows one record at a time; no record is this long.
constexpr std::size_t maxRecordSize = 64 * 1024;

// How deep the deep shape nests, its enclosing array included: close to the
// readers' default limit of 1000 levels, and below it.
constexpr int deepNesting = 900;

// A document of the shape, generated from the seed: at least targetSize
// bytes, and less than maxRecordSize more. It always holds one record.
std::string generate(Shape shape, std::size_t targetSize, std::uint64_t seed);

} // namespace BenchmarkDocuments

#endif // BENCHMARK_DOCUMENTS_H_INCLUDED
