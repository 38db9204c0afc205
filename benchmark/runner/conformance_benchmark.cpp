// The cost of the runner's isolation, measured side by side in one run on
// the *.json files of DIR, repeated to at least MINIMUM documents (default
// 5,000):
//   runner      conformance_runner --jobs 1 DIR DIR ..., its report sent to
//               /dev/null
//   in-process  the same parses, writes and reference comparison in a plain
//               loop, no isolation
//   per-process one process per document (conformance_one_document FILE)
// Prints the median wall time of each over ROUNDS rounds (default 3), and
// the ratios.
//
//   conformance_benchmark DIR RUNNER ONE_DOCUMENT [ROUNDS [MINIMUM]]
#include "plain_check.h"
#include "silent_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>


namespace {

double now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return time.tv_sec + time.tv_nsec * 1e-9;
}

std::vector<std::string> documentsIn(const std::string& directory) {
  std::vector<std::string> paths;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return paths;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0)
      paths.push_back(directory + "/" + name);
  }
  closedir(listing);
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs a program to its end with its output sent to /dev/null.
int runProgram(const std::vector<std::string>& args) {
  const pid_t pid = startSilentProgram(args);
  if (pid < 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median of ROUNDS runs, measured in turn with the others' rounds.
struct Measure {
  const char* name_;
  std::function<void()> run_;
  std::vector<double> times_;
};

} // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DIR RUNNER ONE_DOCUMENT [ROUNDS [MINIMUM]]\n",
                 argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  const std::string runner = argv[2];
  const std::string oneDocument = argv[3];
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  const std::vector<std::string> files = documentsIn(directory);
  if (files.empty()) {
    std::fprintf(stderr, "no .json file in %s\n", directory.c_str());
    return 2;
  }
  const std::size_t minimum =
      argc > 5 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[5]))) : 5000;
  const std::size_t repeats = (minimum + files.size() - 1) / files.size();
  std::vector<std::string> documents;
  // One worker, as the loops it is measured against have, and no peer: they
  // do the library's and the reference's work alone (peers_benchmark
  // measures the peers).
  std::vector<std::string> runnerArgs = {runner, "--jobs", "1", "--peers", "none"};
  for (std::size_t i = 0; i < repeats; ++i) {
    documents.insert(documents.end(), files.begin(), files.end());
    runnerArgs.push_back(directory);
  }

  int sink = 0;
  int runnerStatus = 0;
  Measure measures[] = {
      {"runner", [&] { runnerStatus = runProgram(runnerArgs); }, {}},
      {"in-process",
       [&] {
         conformance::PlainCheck check(conformance::PlainCheck::WithReference);
         for (const std::string& path : documents) sink += check.check(readFile(path));
       },
       {}},
      {"per-process",
       [&] {
         for (const std::string& path : documents) sink += runProgram({oneDocument, path});
       },
       {}},
  };
  for (int round = 0; round < rounds; ++round) {
    for (Measure& measure : measures) {
      const double start = now();
      measure.run_();
      measure.times_.push_back(now() - start);
    }
  }
  if (runnerStatus < 0 || runnerStatus > 1) {
    std::fprintf(stderr, "the runner failed (status %d)\n", runnerStatus);
    return 1;
  }

  const double runnerTime = median(measures[0].times_);
  const double inProcess = median(measures[1].times_);
  const double perProcess = median(measures[2].times_);
  std::printf("%zu documents (%zu files of %s, %zu times), median of %d rounds"
              " (check sum %d)\n",
              documents.size(), files.size(), directory.c_str(), repeats, rounds, sink);
  for (const Measure& measure : measures)
    std::printf("  %-12s %9.3f s  %8.2f us per document\n", measure.name_,
                median(measure.times_), median(measure.times_) * 1e6 / documents.size());
  std::printf("runner / in-process loop:       %6.2f  (target: at most 1.5)\n",
              runnerTime / inProcess);
  std::printf("one process per document / runner: %6.1f  (target: at least 50)\n",
              perProcess / runnerTime);
  return 0;
}
