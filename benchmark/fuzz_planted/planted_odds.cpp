// How far --generate's documents get into each planted combination: of N
// documents of a seed, how many the rfc8259 profile accepts and how many of
// those meet the first k conditions of each chain, for every k. The last
// column is the documents on which the shim acts. With --files, the same
// of the files given (a fuzzer's corpus, say) instead.
//
//   fuzz_planted_odds SEED COUNT
//   fuzz_planted_odds --files FILE...
#include "combinations.h"
#include "inputs/generator/generator.h"

#include <json/reader.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Chain {
  const char* name_;
  int steps_;
  std::vector<std::uint64_t> reached_;  // [k]: documents meeting k or more
};

bool parseCount(const char* text, std::uint64_t& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 10);
  return *text != '\0' && *text != '-' && *end == '\0';
}

} // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = 0;
  std::uint64_t count = 0;
  const bool files = argc >= 2 && std::string(argv[1]) == "--files";
  if (files) {
    count = static_cast<std::uint64_t>(argc - 2);
  } else if (argc != 3 || !parseCount(argv[1], seed) || !parseCount(argv[2], count)) {
    std::fprintf(stderr, "usage: fuzz_planted_odds SEED COUNT | --files FILE...\n");
    return 2;
  }
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["strictRoot"] = false;
  builder["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());

  std::vector<Chain> chains = {
      {"tiny_real", planted::kTinyRealSteps, {}},
      {"control_after_null", planted::kControlAfterNullSteps, {}},
      {"repeated_name", planted::kRepeatedNameSteps, {}},
      {"negative_integer", planted::kNegativeIntegerSteps, {}},
      {"exact_name", planted::kExactNameSteps, {}},
  };
  for (Chain& chain : chains) chain.reached_.assign(chain.steps_ + 1, 0);
  std::uint64_t accepted = 0;
  for (std::uint64_t index = 0; index < count; ++index) {
    std::string bytes;
    if (files) {
      std::ifstream in(argv[index + 2], std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "fuzz_planted_odds: cannot read %s\n", argv[index + 2]);
        return 2;
      }
    } else {
      bytes = conformance::generatedDocument(seed, index).bytes_;
    }
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    Json::Value root;
    Json::String errors;
    bool read = false;
    try {
      read = reader->parse(begin, end, &root, &errors);
    } catch (const std::exception&) {
    }
    if (!read) continue;
    ++accepted;
    const int steps[] = {
        planted::tinyRealSteps(root, 1, false),
        planted::controlAfterNullSteps(root, false, begin, end),
        planted::repeatedNameSteps(root, 1, begin, end),
        planted::negativeIntegerSteps(root, 1, false),
        planted::exactNameSteps(root, false),
    };
    for (std::size_t c = 0; c < chains.size(); ++c)
      for (int k = 1; k <= steps[c]; ++k) ++chains[c].reached_[k];
  }
  std::printf("%llu documents, %llu accepted under rfc8259\n",
              static_cast<unsigned long long>(count),
              static_cast<unsigned long long>(accepted));
  for (const Chain& chain : chains) {
    std::printf("%-20s", chain.name_);
    for (int k = 1; k <= chain.steps_; ++k)
      std::printf(" %10llu", static_cast<unsigned long long>(chain.reached_[k]));
    std::printf("\n");
  }
  return 0;
}
