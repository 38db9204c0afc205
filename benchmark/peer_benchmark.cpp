// Each peer's cost per document on the bundled corpus (corpus/): its parse
// and the conversion of its tree into the common model, beside jsoncpp's
// parse under the conformance runner's rfc8259 settings and the conversion
// of its tree, measured in the same run. Each benchmark is "peer/NAME"; its
// time is for the whole corpus, "per_document" the mean per document. After
// the run a table gives every peer's time over jsoncpp's.
//
// Google Benchmark's options apply; --corpus DIR reads another directory.
#include "peers/peer.h"
#include "peers/peer_comparison.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> corpus;
std::map<std::string, double> corpusTimes;  // name -> CPU seconds per run

std::vector<std::string> readCorpus(const std::string& directory) {
  std::vector<std::string> documents;
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.is_regular_file()) paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  for (const auto& path : paths) {
    std::ifstream file(path, std::ios::binary);
    documents.emplace_back(std::istreambuf_iterator<char>(file),
                           std::istreambuf_iterator<char>());
  }
  return documents;
}

void perDocument(benchmark::State& state) {
  state.counters["per_document"] = benchmark::Counter(
      static_cast<double>(corpus.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::size_t bytes = 0;
  for (const std::string& document : corpus) bytes += document.size();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void jsoncpp(benchmark::State& state) {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder.settings_["strictRoot"] = false;
  builder.settings_["rejectDupKeys"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (auto _ : state) {
    for (const std::string& document : corpus) {
      Json::Value value;
      std::string errors;
      try {
        if (reader->parse(document.data(), document.data() + document.size(),
                          &value, &errors)) {
          conformance::PeerValue model = conformance::libraryPeerValue(value);
          benchmark::DoNotOptimize(model);
        }
      } catch (const std::exception&) {
        // The runner's stack limit: a deep document throws.
      }
    }
  }
  perDocument(state);
}

void peer(benchmark::State& state, const char* name) {
  const std::unique_ptr<conformance::Peer> peer = conformance::makePeer(name);
  for (auto _ : state) {
    for (const std::string& document : corpus) {
      conformance::PeerParse parse = peer->parse(document);
      benchmark::DoNotOptimize(parse);
    }
  }
  perDocument(state);
}

class TimesReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        corpusTimes[run.benchmark_name()] =
            run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

// RapidJSON's parser recurses once per level, and the corpus holds documents
// nested 100,000 deep: more stack than the usual 8 MiB in an unoptimised or
// sanitized build (the runner reads them in workers, where running out is
// the peer's crash). The process starts again with a stack limit of 1 GiB
// when it can have one; the kernel sizes the stack's room at exec.
void runWithADeepStack(char** argv) {
  constexpr rlim_t kStack = rlim_t(1) << 30;
  rlimit limit;
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= kStack)
    return;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < kStack) return;
  limit.rlim_cur = kStack;
  if (setrlimit(RLIMIT_STACK, &limit) != 0) return;
  execv("/proc/self/exe", argv);  // failed: on with the stack there is
}

} // namespace

int main(int argc, char** argv) {
  runWithADeepStack(argv);
  std::string directory = CONFORMANCE_CORPUS_DIR;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--corpus") == 0 && i + 1 < argc) {
      directory = argv[++i];
      continue;
    }
    arguments.push_back(argv[i]);
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  corpus = readCorpus(directory);
  if (corpus.empty()) {
    std::fprintf(stderr, "no documents in %s\n", directory.c_str());
    return 2;
  }
  benchmark::RegisterBenchmark("peer/jsoncpp", jsoncpp);
  for (const conformance::PeerInfo& info : conformance::knownPeers())
    if (info.built_)
      benchmark::RegisterBenchmark((std::string("peer/") + info.name_).c_str(),
                                   peer, info.name_);
  TimesReporter reporter;
  if (benchmark::RunSpecifiedBenchmarks(&reporter) == 0) return 2;
  const auto base = corpusTimes.find("peer/jsoncpp");
  if (base != corpusTimes.end() && base->second > 0) {
    std::printf("\n%zu documents; each parser's time over jsoncpp's:\n",
                corpus.size());
    for (const auto& [name, seconds] : corpusTimes)
      std::printf("  %-16s %6.2f\n", name.c_str(), seconds / base->second);
  }
  return 0;
}
