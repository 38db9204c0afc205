// The runner on --generate N, measured side by side in one run:
//   runner, jobs J   conformance_runner --generate N --jobs J, for J = 1, 2,
//                    4 and the number of cores: documents per second and the
//                    speed-up over one job (target: at least 0.8 J)
//   machine, J       J independent one-job runners of N/J documents each at
//                    once: the speed-up this machine itself allows
//   library          the runner's jsoncpp work in a plain loop, no isolation
//                    (every profile's parse, the round trip's writes and
//                    reads), on the same documents made beforehand
//   reference        simdjson's parse of the same documents alone: the floor
//                    of what a differential run can cost
//   differential     the library's work plus the reference's parse and the
//                    comparison of the two trees, in a plain loop
//   generation       making the documents alone
// Prints the times and the ratios; the whole differential check (the runner
// with one job) should cost at most 3 times the library's own work. The
// runner runs without peers here: peers_benchmark measures them.
//
//   generated_benchmark RUNNER N
#include "plain_check.h"
#include "silent_program.h"

#include "inputs/generator/generator.h"
#include "checks/reference_parser.h"
#include "checks/value_comparison.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>


namespace {

// The runner's default seed, so that both sides run the same documents.
constexpr std::uint64_t kSeed = 1;

double now() {
  timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return time.tv_sec + time.tv_nsec * 1e-9;
}

// Waits for every program; false when one failed (status 2 or worse).
bool waitAll(const std::vector<pid_t>& pids) {
  bool ok = true;
  for (pid_t pid : pids) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1)
      ok = false;
  }
  return ok;
}

unsigned coreCount() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
    return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::max(1u, std::thread::hardware_concurrency());
}

// The runner on N documents with J jobs; < 0 when it failed.
double timeRunner(const std::string& runner, std::uint64_t count, unsigned jobs) {
  const double start = now();
  const bool ok = waitAll({startSilentProgram({runner, "--generate", std::to_string(count),
                                         "--jobs", std::to_string(jobs), "--peers", "none"})});
  return ok ? now() - start : -1;
}

// J one-job runners at once, each on its share of N documents.
double timeIndependent(const std::string& runner, std::uint64_t count, unsigned jobs) {
  const double start = now();
  std::vector<pid_t> pids;
  for (unsigned j = 0; j < jobs; ++j)
    pids.push_back(startSilentProgram({runner, "--generate", std::to_string(count / jobs), "--seed",
                                 std::to_string(j + 1), "--jobs", "1", "--peers", "none"}));
  return waitAll(pids) ? now() - start : -1;
}

// The rfc8259 profile's tree of a document, as the runner's value comparison
// reads it.
bool rfc8259Tree(Json::CharReader& reader, const std::string& bytes, Json::Value& tree) {
  std::string errors;
  try {
    return reader.parse(bytes.data(), bytes.data() + bytes.size(), &tree, &errors);
  } catch (const std::exception&) {
    return false;
  }
}

} // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s RUNNER N\n", argv[0]);
    return 2;
  }
  const std::string runner = argv[1];
  const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
  if (count == 0) {
    std::fprintf(stderr, "N must be a number of documents above 0\n");
    return 2;
  }
  const unsigned cores = coreCount();

  // Made once, outside every loop measured below but "generation".
  double start = now();
  std::vector<std::string> documents;
  documents.reserve(count);
  std::size_t bytes = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    documents.push_back(conformance::generatedDocument(kSeed, i).bytes_);
    bytes += documents.back().size();
  }
  const double generation = now() - start;

  int sink = 0;
  start = now();
  {
    conformance::PlainCheck check;
    for (const std::string& document : documents) sink += check.check(document);
  }
  const double library = now() - start;

  start = now();
  {
    conformance::ReferenceParser reference;
    for (const std::string& document : documents)
      sink += reference.parse(document).outcome_ == conformance::ReferenceOutcome::Accepted;
  }
  const double referenceAlone = now() - start;

  start = now();
  {
    conformance::PlainCheck check;
    conformance::ReferenceParser reference;
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["strictRoot"] = false;
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (const std::string& document : documents) {
      sink += check.check(document);
      const conformance::ReferenceVerdict verdict = reference.parse(document);
      Json::Value tree;
      if (verdict.outcome_ == conformance::ReferenceOutcome::Accepted &&
          rfc8259Tree(*reader, document, tree))
        sink += conformance::compareWithReference(reference, tree).outcome_ ==
                conformance::ValueOutcome::Same;
    }
  }
  const double differential = now() - start;

  std::vector<unsigned> jobCounts = {1, 2, 4, cores};
  std::sort(jobCounts.begin(), jobCounts.end());
  jobCounts.erase(std::unique(jobCounts.begin(), jobCounts.end()), jobCounts.end());
  jobCounts.erase(std::remove_if(jobCounts.begin(), jobCounts.end(),
                                 [&](unsigned jobs) { return jobs > cores; }),
                  jobCounts.end());
  std::vector<double> runnerTimes;
  std::vector<double> machineTimes;
  for (unsigned jobs : jobCounts) {
    runnerTimes.push_back(timeRunner(runner, count, jobs));
    machineTimes.push_back(jobs == 1 ? runnerTimes.back() : timeIndependent(runner, count, jobs));
    if (runnerTimes.back() < 0 || machineTimes.back() < 0) {
      std::fprintf(stderr, "the runner failed\n");
      return 1;
    }
  }

  const auto perDocument = [&](double seconds) { return seconds * 1e6 / count; };
  std::printf("%llu generated documents, %.0f bytes on average, %u cores (check sum %d)\n",
              static_cast<unsigned long long>(count), double(bytes) / count, cores, sink);
  std::printf("  %-22s %9.3f s  %8.2f us per document\n", "generation", generation,
              perDocument(generation));
  std::printf("  %-22s %9.3f s  %8.2f us per document\n", "library (in process)", library,
              perDocument(library));
  std::printf("  %-22s %9.3f s  %8.2f us per document\n", "reference alone", referenceAlone,
              perDocument(referenceAlone));
  std::printf("  %-22s %9.3f s  %8.2f us per document\n", "differential (in proc.)",
              differential, perDocument(differential));
  for (std::size_t i = 0; i < jobCounts.size(); ++i) {
    const double speedUp = runnerTimes[0] / runnerTimes[i];
    const double machine = runnerTimes[0] / machineTimes[i];
    std::printf("  runner, %2u job(s)      %9.3f s  %9.0f documents/s  speed-up %5.2f"
                " (%.2f of linear; the machine allows %.2f)\n",
                jobCounts[i], runnerTimes[i], count / runnerTimes[i], speedUp,
                speedUp / jobCounts[i], machine);
  }
  std::printf("runner (1 job) / library's own parse and write: %6.2f  (target: at most 3)\n",
              runnerTimes[0] / library);
  std::printf("differential in process / library alone:         %6.2f\n",
              differential / library);
  std::printf("runner (1 job) / reference alone (the floor):    %6.2f\n",
              runnerTimes[0] / referenceAlone);
  std::printf("speed-up at %u jobs: %.2f of linear (target: at least 0.8)\n", jobCounts.back(),
              runnerTimes[0] / runnerTimes.back() / jobCounts.back());
  return 0;
}
