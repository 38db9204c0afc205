// What the peers cost the runner, measured side by side in one run: the
// runner with one job and --peers none, with every peer built, and with
// each peer alone, in turn round after round, on
//   corpus      the files of DIR, copied under new names until there are at
//               least 5,000 documents (a file found twice is checked once)
//   generated   --generate N
// Prints the medians, the ratio of all peers to none (target: at most 2)
// and each peer's own cost, its run less the run without peers, as a
// fraction of that run.
//
//   peers_benchmark RUNNER DIR N [ROUNDS]
#include "silent_program.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

double now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return time.tv_sec + time.tv_nsec * 1e-9;
}

// The runner's exit status, or -1.
int runSilently(const std::vector<std::string>& args) {
  const pid_t pid = startSilentProgram(args);
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The built peers, from the runner's --version lines "peer NAME VERSION".
std::vector<std::string> builtPeers(const std::string& runner) {
  std::vector<std::string> peers;
  const std::string command = "'" + runner + "' --version";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return peers;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::istringstream words(line);
    std::string first, name, version;
    words >> first >> name >> version;
    if (first == "peer" && version != "not") peers.push_back(name);
  }
  pclose(pipe);
  return peers;
}

// DIR's *.json files copied into `into` until there are `minimum`, each
// copy keeping its name's prefix (its expectation).
std::size_t copyCorpus(const std::string& directory, const fs::path& into,
                       std::size_t minimum) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path());
  if (files.empty()) return 0;
  std::size_t made = 0;
  for (std::size_t copy = 0; made < minimum; ++copy)
    for (const fs::path& file : files) {
      fs::copy_file(file, into / (file.stem().string() + "." + std::to_string(copy) + ".json"));
      ++made;
    }
  return made;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct Setting {
  std::string name_;   // "none", "all" or a peer's
  std::string peers_;  // the --peers value
  std::vector<double> corpus_;
  std::vector<double> generated_;
};

} // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNNER DIR N [ROUNDS]\n", argv[0]);
    return 2;
  }
  const std::string runner = argv[1];
  const std::string directory = argv[2];
  const std::string generated = argv[3];
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  const std::vector<std::string> peers = builtPeers(runner);
  if (peers.empty()) {
    std::printf("no peer is built: nothing to measure\n");
    return 0;
  }
  // In TMPDIR, or the system's temporary directory.
  std::string place = (fs::temp_directory_path() / "peers_benchmark.XXXXXX").string();
  if (mkdtemp(place.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temporary directory\n");
    return 2;
  }
  const fs::path corpus = place;
  const std::size_t documents = copyCorpus(directory, corpus, 5000);
  if (documents == 0) {
    std::fprintf(stderr, "no .json file in %s\n", directory.c_str());
    fs::remove_all(corpus);
    return 2;
  }

  std::string all;
  for (const std::string& peer : peers) all += (all.empty() ? "" : ",") + peer;
  std::vector<Setting> settings = {{"none", "none", {}, {}}, {"all", all, {}, {}}};
  for (const std::string& peer : peers) settings.push_back({peer, peer, {}, {}});
  bool failed = false;
  for (int round = 0; round < rounds && !failed; ++round) {
    for (Setting& setting : settings) {
      const std::vector<std::string> common = {runner, "--jobs", "1", "--records", "none",
                                               "--peers", setting.peers_};
      std::vector<std::string> onCorpus = common;
      onCorpus.push_back(corpus.string());
      double start = now();
      failed = failed || runSilently(onCorpus) > 1;
      setting.corpus_.push_back(now() - start);
      std::vector<std::string> onGenerated = common;
      onGenerated.insert(onGenerated.end(), {"--generate", generated});
      start = now();
      failed = failed || runSilently(onGenerated) > 1;
      setting.generated_.push_back(now() - start);
    }
  }
  fs::remove_all(corpus);
  if (failed) {
    std::fprintf(stderr, "the runner failed\n");
    return 1;
  }

  const double corpusNone = median(settings[0].corpus_);
  const double generatedNone = median(settings[0].generated_);
  std::printf("%zu corpus documents (%s, copied), %s generated, one job, median of %d"
              " rounds\n", documents, directory.c_str(), generated.c_str(), rounds);
  std::printf("  %-12s %10s %10s %14s %14s\n", "--peers", "corpus s", "generated s",
              "corpus cost", "generated cost");
  for (const Setting& setting : settings) {
    const double corpus = median(setting.corpus_);
    const double generatedTime = median(setting.generated_);
    std::printf("  %-12s %10.3f %10.3f %+13.0f%% %+13.0f%%\n", setting.name_.c_str(), corpus,
                generatedTime, (corpus / corpusNone - 1) * 100,
                (generatedTime / generatedNone - 1) * 100);
  }
  std::printf("all peers / none, corpus:    %5.2f  (target: at most 2)\n",
              median(settings[1].corpus_) / corpusNone);
  std::printf("all peers / none, generated: %5.2f  (target: at most 2)\n",
              median(settings[1].generated_) / generatedNone);
  return 0;
}
