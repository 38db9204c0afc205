// Throughput of the library on generated documents of four shapes: its
// readers, its writers, a deep copy and a comparison of parsed trees, with
// simdjson's DOM parser reading the same bytes as the limit beside them.
// Each benchmark is named "operation/shape"; its time is per document and its
// rate is in bytes of document text. After the run a table gives every
// operation's time over simdjson's.
//
// Google Benchmark's options apply; --scale=X multiplies the size of the
// documents (1 by default).
#include "benchmark_documents.h"
#include "limit_summary.h"

#include <benchmark/benchmark.h>
#include <json/json.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace {

const char* const limitOperation = "read_simdjson";

// A document and what the benchmarks start from, all made before any timing.
// The two trees are parsed at once, on a heap that no benchmark has used yet,
// so that how they lie in memory does not depend on which benchmarks ran
// before the one that walks them.
class Document {
public:
  Document(const BenchmarkDocuments::ShapeInfo& info, double scale)
      : info_(info),
        text_(BenchmarkDocuments::generate(
            info.shape_,
            static_cast<std::size_t>(BenchmarkDocuments::nominalSize * scale),
            info.seed_)),
        padded_(text_), tree_(parse(text_)), otherTree_(parse(text_)) {
    char size[32];
    std::snprintf(size, sizeof size, "%.2f MB", text_.size() / 1e6);
    sizeLabel_ = size;
  }

  const BenchmarkDocuments::ShapeInfo& info() const { return info_; }
  const std::string& text() const { return text_; }
  const simdjson::padded_string& padded() const { return padded_; }
  const std::string& sizeLabel() const { return sizeLabel_; }

  // Two trees parsed separately from the text with the library's default
  // reader, for writing, copying and comparing. Null if it rejects the text.
  const Json::Value* tree() const { return tree_.get(); }
  const Json::Value* otherTree() const { return otherTree_.get(); }

private:
  static std::unique_ptr<Json::Value> parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    auto value = std::make_unique<Json::Value>();
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), value.get(),
                       &errors))
      return nullptr;
    return value;
  }

  const BenchmarkDocuments::ShapeInfo& info_;
  std::string text_;
  simdjson::padded_string padded_;
  std::string sizeLabel_;
  std::unique_ptr<Json::Value> tree_;
  std::unique_ptr<Json::Value> otherTree_;
};

void reportThroughput(benchmark::State& state, const Document& document) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.text().size()));
  state.SetLabel(document.sizeLabel());
}

// How much text a writer made, per byte of the document.
void reportOutput(benchmark::State& state, const Document& document,
                  std::size_t written) {
  state.counters["output_ratio"] = static_cast<double>(written) /
                                   static_cast<double>(document.text().size());
}

bool treesReady(benchmark::State& state, const Document& document) {
  if (document.tree() != nullptr && document.otherTree() != nullptr)
    return true;
  state.SkipWithError("the library's default reader rejects the document");
  return false;
}

// The settings of the rfc8259 profile: strict mode, any value at the root and
// duplicate keys accepted, as RFC 8259 allows both.
Json::CharReaderBuilder rfc8259Builder() {
  Json::CharReaderBuilder builder;
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  builder["strictRoot"] = false;
  builder["rejectDupKeys"] = false;
  return builder;
}

// --- reading ---------------------------------------------------------------

// Each iteration parses into a fresh tree and frees it.
void readWithCharReader(benchmark::State& state, const Document* document,
                        const Json::CharReaderBuilder* builder) {
  std::unique_ptr<Json::CharReader> reader(builder->newCharReader());
  const char* begin = document->text().data();
  const char* end = begin + document->text().size();
  for (auto _ : state) {
    Json::Value root;
    std::string errors;
    if (!reader->parse(begin, end, &root, &errors)) {
      state.SkipWithError(("the reader rejects the document: " + errors).c_str());
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  reportThroughput(state, *document);
}

// The parser is reused, as its documentation advises, so its buffers are
// allocated by a first parse before timing.
void readWithSimdjson(benchmark::State& state, const Document* document) {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(document->padded()).get(root) != simdjson::SUCCESS) {
    state.SkipWithError("simdjson rejects the document");
    return;
  }
  for (auto _ : state) {
    const simdjson::error_code error = parser.parse(document->padded()).get(root);
    if (error != simdjson::SUCCESS) {
      state.SkipWithError(simdjson::error_message(error));
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  reportThroughput(state, *document);
}

// --- writing ---------------------------------------------------------------

void writeWithBuilder(benchmark::State& state, const Document* document,
                      const Json::StreamWriterBuilder* builder) {
  if (!treesReady(state, *document))
    return;
  const Json::Value& tree = *document->tree();
  std::size_t written = 0;
  for (auto _ : state) {
    const std::string text = Json::writeString(*builder, tree);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  reportThroughput(state, *document);
  reportOutput(state, *document, written);
}

// The legacy reader and writers are measured on purpose: code still uses
// them, and the library marks them deprecated in later versions.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif

// Json::Reader with its default features (comments allowed, any root), as
// legacy code constructs it.
void readWithLegacyReader(benchmark::State& state, const Document* document) {
  Json::Reader reader;
  const char* begin = document->text().data();
  const char* end = begin + document->text().size();
  for (auto _ : state) {
    Json::Value root;
    if (!reader.parse(begin, end, root)) {
      state.SkipWithError(("Json::Reader rejects the document: " +
                           reader.getFormattedErrorMessages())
                              .c_str());
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  reportThroughput(state, *document);
}

template <typename LegacyWriter>
void writeWithLegacyWriter(benchmark::State& state, const Document* document) {
  if (!treesReady(state, *document))
    return;
  const Json::Value& tree = *document->tree();
  LegacyWriter writer;
  std::size_t written = 0;
  for (auto _ : state) {
    const std::string text = writer.write(tree);
    written = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  reportThroughput(state, *document);
  reportOutput(state, *document, written);
}

void writeWithFastWriter(benchmark::State& state, const Document* document) {
  writeWithLegacyWriter<Json::FastWriter>(state, document);
}

void writeWithStyledWriter(benchmark::State& state, const Document* document) {
  writeWithLegacyWriter<Json::StyledWriter>(state, document);
}

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

// --- working on the tree ---------------------------------------------------

void copyTree(benchmark::State& state, const Document* document) {
  if (!treesReady(state, *document))
    return;
  const Json::Value& tree = *document->tree();
  for (auto _ : state) {
    Json::Value copy(tree);
    benchmark::DoNotOptimize(copy);
  }
  reportThroughput(state, *document);
}

// Two trees parsed separately, so that nothing is shared between them.
void compareTrees(benchmark::State& state, const Document* document) {
  if (!treesReady(state, *document))
    return;
  const Json::Value& tree = *document->tree();
  const Json::Value& other = *document->otherTree();
  for (auto _ : state) {
    const bool equal = tree == other;
    benchmark::DoNotOptimize(equal);
    if (!equal) {
      state.SkipWithError("two trees of the same document compare unequal");
      break;
    }
  }
  reportThroughput(state, *document);
}

// --- the program -----------------------------------------------------------

// Removes "--scale=X" from the arguments left by Google Benchmark. Returns
// 0 when the value is missing or not a positive number of at most 100.
double takeScale(int& argc, char** argv) {
  const char prefix[] = "--scale=";
  double scale = 1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix, sizeof prefix - 1) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const char* value = argv[i] + sizeof prefix - 1;
    char* end = nullptr;
    scale = std::strtod(value, &end);
    if (end == value || *end != '\0' || !(scale > 0 && scale <= 100))
      scale = 0;
  }
  argc = kept;
  return scale;
}

// Which jsoncpp the program runs with: the build may use another
// installation than the one its headers came from.
std::string loadedLibrary() {
#if defined(__unix__)
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&Json::Value::nullSingleton), &info) != 0 &&
      info.dli_fname != nullptr)
    return info.dli_fname;
#endif
  return "unknown";
}

void addContext(const std::vector<std::unique_ptr<Document>>& documents) {
  benchmark::AddCustomContext(
      "jsoncpp", "headers " JSONCPP_VERSION_STRING ", library " + loadedLibrary());
  benchmark::AddCustomContext(
      "simdjson", std::to_string(simdjson::SIMDJSON_VERSION_MAJOR) + "." +
                      std::to_string(simdjson::SIMDJSON_VERSION_MINOR) + "." +
                      std::to_string(simdjson::SIMDJSON_VERSION_REVISION) +
                      ", " + simdjson::get_active_implementation()->name());
  benchmark::AddCustomContext(
      "read_rfc8259",
      "CharReaderBuilder::strictMode, then strictRoot and rejectDupKeys false");
  benchmark::AddCustomContext("read_default", "CharReaderBuilder as constructed");
  benchmark::AddCustomContext("read_legacy", "Json::Reader, default features");
  benchmark::AddCustomContext("write_default",
                              "writeString, StreamWriterBuilder as constructed");
  benchmark::AddCustomContext("write_compact",
                              "writeString, \"indentation\" \"\"");
  benchmark::AddCustomContext(
      "write_default and write_styled",
      "not on deep, whose indentation alone would be 115 to 290 times its size");
  for (const auto& document : documents)
    benchmark::AddCustomContext(
        std::string("document ") + document->info().name_,
        std::to_string(document->text().size()) + " bytes, " +
            document->info().description_);
}

void registerBenchmarks(const std::vector<std::unique_ptr<Document>>& documents,
                        const Json::CharReaderBuilder* rfc8259,
                        const Json::CharReaderBuilder* defaults,
                        const Json::StreamWriterBuilder* indented,
                        const Json::StreamWriterBuilder* compact) {
  for (const auto& owned : documents) {
    const Document* document = owned.get();
    const std::string shape = std::string("/") + document->info().name_;
    const auto add = [&](const std::string& operation, auto function,
                         auto... arguments) {
      benchmark::RegisterBenchmark((operation + shape).c_str(), function,
                                   document, arguments...)
          ->Unit(benchmark::kMicrosecond);
    };
    add("read_rfc8259", readWithCharReader, rfc8259);
    add("read_default", readWithCharReader, defaults);
    add("read_legacy", readWithLegacyReader);
    add(limitOperation, readWithSimdjson);
    // Indented, 900 levels of nesting write 115 (tabs) to 290 (spaces) times
    // the document's bytes: such a run measures the writing of indentation
    // alone, for seconds and gigabytes a document, and unsettles the heap for
    // the benchmarks after it.
    const bool indentable = document->info().shape_ != BenchmarkDocuments::Shape::deep;
    if (indentable)
      add("write_default", writeWithBuilder, indented);
    add("write_compact", writeWithBuilder, compact);
    add("write_fast", writeWithFastWriter);
    if (indentable)
      add("write_styled", writeWithStyledWriter);
    add("copy", copyTree);
    add("compare", compareTrees);
  }
}

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const double scale = takeScale(argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  if (scale == 0) {
    std::cerr << "--scale takes a number above 0 and at most 100\n";
    return 1;
  }

  std::vector<std::unique_ptr<Document>> documents;
  for (const BenchmarkDocuments::ShapeInfo& info : BenchmarkDocuments::shapes())
    documents.push_back(std::make_unique<Document>(info, scale));
  addContext(documents);

  const Json::CharReaderBuilder rfc8259 = rfc8259Builder();
  const Json::CharReaderBuilder defaults;
  const Json::StreamWriterBuilder indented;
  Json::StreamWriterBuilder compact;
  compact["indentation"] = "";
  registerBenchmarks(documents, &rfc8259, &defaults, &indented, &compact);

  LimitSummary summary(
      std::unique_ptr<benchmark::BenchmarkReporter>(
          benchmark::CreateDefaultDisplayReporter()),
      limitOperation);
  benchmark::RunSpecifiedBenchmarks(&summary);
  summary.print(summary.summaryStream());
  benchmark::Shutdown();
  return 0;
}
