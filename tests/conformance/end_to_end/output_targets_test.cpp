// Where conformance_runner's report files and findings go, through its
// command line: each target kind written the way it must be (a link written
// through, a FIFO or device as a stream, "-" on standard output), refusals
// before anything runs, reports replaced together or not at all, findings
// saved whole under unique names, and nothing left by a signal or a full
// disk. Devices are nodes the test makes in its own directory.
#include <gtest/gtest.h>

#include "runner_process.h"
#include "support/test_files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using runner_process::RunnerRun;

// The runner with these arguments, in DIRECTORY.
run_program::Options runner(const fs::path& directory, const std::vector<std::string>& args) {
  run_program::Options options = runner_process::options(args);
  options.workingDirectory_ = directory.string();
  return options;
}

RunnerRun runIn(const fs::path& directory, const std::vector<std::string>& args) {
  return run_program::run(runner(directory, args));
}

// A full disk with room for SIZE bytes a file: writes past the limit fail
// with EFBIG instead of raising SIGXFSZ.
RunnerRun runWithRoomFor(const fs::path& directory, const std::vector<std::string>& args,
                         rlim_t size) {
  run_program::Options options = runner(directory, args);
  options.limits_ = {{RLIMIT_FSIZE, size}};
  options.ignoredSignals_ = {SIGXFSZ};
  return run_program::run(options);
}

// What a directory entry is, to see that nothing but the target changed:
// its type, and its content or a link's target.
std::string describe(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return "absent";
  if (S_ISLNK(status.st_mode)) return "link to " + fs::read_symlink(path).string();
  if (S_ISFIFO(status.st_mode)) return "fifo";
  if (S_ISCHR(status.st_mode))
    return "device " + std::to_string(major(status.st_rdev)) + "," +
           std::to_string(minor(status.st_rdev));
  if (S_ISDIR(status.st_mode)) return "directory";
  return "file " + test_files::read(path);
}

std::map<std::string, std::string> snapshot(const fs::path& directory) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    entries[entry.path().lexically_relative(directory).string()] = describe(entry.path());
  }
  return entries;
}

class OutputTargetsTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/output_targets_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    fs::create_directory(directory_ / "corpus");
    test_files::write(directory_ / "corpus" / "y_ok.json", "[1]");
  }
  void TearDown() override { fs::remove_all(directory_); }

  // A character device with these numbers in the test's directory; false
  // when this machine does not let the test make one.
  bool makeDevice(const std::string& name, unsigned minorNumber) {
    return mknod((directory_ / name).c_str(), S_IFCHR | 0666, makedev(1, minorNumber)) == 0;
  }

  fs::path directory_;
};

// --- One table: output targets by report option.

struct TargetCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  // Entries expected to change, with what they must then hold (a part of
  // it); every other entry of the directory must stay as it was.
  std::map<std::string, std::string> changed;
  const char* onStdout;  // a part of standard output, or nullptr
  const char* onStderr;  // a part of standard error, or nullptr
};

const std::vector<TargetCase>& targetCases() {
  static const std::vector<TargetCase> cases = {
      {"regular file", {"--junit", "file.json", "corpus"}, 0,
       {{"file.json", "file <?xml"}}, "y_ok.json", nullptr},
      {"symlink written through", {"--junit", "link.json", "corpus"}, 0,
       {{"target.json", "file <?xml"}}, nullptr, nullptr},
      {"dangling symlink", {"--html", "dangling.json", "corpus"}, 0,
       {{"new.json", "file <!DOCTYPE"}}, nullptr, nullptr},
      {"FIFO with a reader", {"--json", "fifo", "corpus"}, 0, {}, nullptr, nullptr},
      {"null device", {"--json", "null", "--junit", "file.json", "corpus"}, 0,
       {{"file.json", "file <?xml"}}, nullptr, nullptr},
      {"standard output", {"--json", "-", "corpus"}, 0, {}, "\"documents\"",
       "y_ok.json"},
      {"two on standard output", {"--json", "-", "--html", "-", "corpus"}, 2, {},
       nullptr, "name the same file"},
      {"a directory", {"--json", "corpus", "corpus"}, 2, {}, nullptr,
       "is a directory"},
      {"an input document", {"--json", "corpus/y_ok.json", "corpus"}, 2, {},
       nullptr, "are the same file"},
      {"two reports on one path", {"--json", "file.json", "--html", "./file.json", "corpus"},
       2, {}, nullptr, "are the same file"},
      {"a link to another output", {"--json", "link.json", "--html", "target.json", "corpus"},
       2, {}, nullptr, "are the same file"},
      {"a merge shard", {"--merge", "s0.json", "s1.json", "--json", "./s0.json"}, 2, {},
       nullptr, "are the same file"},
      {"the baseline", {"--baseline", "s0.json", "--json", "s0.json", "corpus"}, 2, {},
       nullptr, "are the same file"},
      {"in the findings directory",
       {"--save-findings", "corpus", "--json", "corpus/report.json", "corpus"}, 2, {},
       nullptr, "is in --save-findings"},
      {"an unwritable --write-known", {"--write-known", "missing/known.txt", "corpus"}, 2,
       {}, nullptr, "cannot write missing/known.txt"},
      {"the --known it reads", {"--known", "known.txt", "--write-known", "./known.txt",
                                "corpus"},
       2, {}, nullptr, "are the same file"},
      {"a relative link into another directory", {"--json", "sub/link.json", "corpus"}, 0,
       {{"sub/target.json", "file {"}}, nullptr, nullptr},
      {"two new reports on one path",
       {"--json", "fresh.json", "--html", "./fresh.json", "corpus"}, 2, {}, nullptr,
       "are the same file"},
      {"full device: nothing replaced",
       {"--json", "full", "--junit", "file.json", "--html", "target.json", "corpus"}, 2,
       {}, "All 1 documents conform", "cannot write full"},
  };
  return cases;
}

TEST_F(OutputTargetsTest, EachTargetIsWrittenAsItsKindWantsAndNothingElseChanges) {
  // Two shards of an earlier run, for the merge and the baseline.
  for (const char* shard : {"0", "1"}) {
    const RunnerRun made = runIn(directory_, {"--shard", std::string(shard) + "/2", "--json",
                                              std::string("s") + shard + ".json", "corpus"});
    ASSERT_EQ(made.status_, 0) << made.err_;
  }
  test_files::write(directory_ / "file.json", "old");
  test_files::write(directory_ / "target.json", "old");
  fs::create_symlink("target.json", directory_ / "link.json");
  fs::create_symlink("new.json", directory_ / "dangling.json");
  fs::create_directory(directory_ / "sub");
  fs::create_symlink("target.json", directory_ / "sub" / "link.json");
  test_files::write(directory_ / "known.txt", "accepted: number: plus sign\n");
  ASSERT_EQ(mkfifo((directory_ / "fifo").c_str(), 0666), 0);
  const bool devices = makeDevice("null", 3) && makeDevice("full", 7);
  for (const TargetCase& test : targetCases()) {
    SCOPED_TRACE(test.name);
    const bool needsDevice =
        std::string(test.name).find("device") != std::string::npos;
    if (needsDevice && !devices) {
      // Said, not skipped: the other cases' results still count.
      std::cout << "case not run: " << test.name << ": mknod is not allowed here\n";
      continue;
    }
    const auto before = snapshot(directory_);
    std::string fromFifo;
    std::thread reader;
    if (std::string(test.name) == "FIFO with a reader")
      reader = std::thread([&] { fromFifo = test_files::read(directory_ / "fifo"); });
    const RunnerRun run = runIn(directory_, test.args);
    if (reader.joinable()) reader.join();
    EXPECT_EQ(run.status_, test.status) << run.err_;
    if (test.onStdout) {
      EXPECT_NE(run.out_.find(test.onStdout), std::string::npos) << run.out_;
    }
    if (test.status == 2 && !test.onStdout) {  // refused before anything ran
      EXPECT_EQ(run.out_, "");
    }
    if (test.onStderr) {
      EXPECT_NE(run.err_.find(test.onStderr), std::string::npos) << run.err_;
    }
    if (std::string(test.name) == "FIFO with a reader") {
      EXPECT_NE(fromFifo.find("\"documents\""), std::string::npos) << fromFifo;
    }
    const auto after = snapshot(directory_);
    for (const auto& entry : after) {
      const auto expected = test.changed.find(entry.first);
      if (expected != test.changed.end()) {
        EXPECT_EQ(entry.second.find(expected->second), 0u) << entry.first << ": " << entry.second;
        continue;
      }
      const auto old = before.find(entry.first);
      EXPECT_TRUE(old != before.end() && old->second == entry.second)
          << entry.first << " is now " << entry.second;
    }
    for (const auto& entry : before)
      EXPECT_TRUE(after.count(entry.first)) << entry.first << " is gone";
    // Back to the common start.
    test_files::write(directory_ / "file.json", "old");
    test_files::write(directory_ / "target.json", "old");
    fs::remove(directory_ / "new.json");
  }
}

// --- Full disks, signals, standard output.

// Root can write any file: an unprivileged user's run, in a directory it
// could rename in, is refused before it starts for a report file it cannot
// write, as the final write would refuse it after the run.
TEST_F(OutputTargetsTest, AReportFileTheUserCannotWriteIsRefusedBeforeTheRun) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's file";
  ASSERT_EQ(chmod(directory_.c_str(), 0777), 0);
  test_files::write(directory_ / "theirs.json", "old");
  ASSERT_EQ(chmod((directory_ / "theirs.json").c_str(), 0644), 0);
  run_program::Options options = runner(directory_, {"--json", "theirs.json", "corpus"});
  options.user_ = 65534;
  const RunnerRun run = run_program::run(options);
  EXPECT_EQ(run.status_, 2) << run.err_;
  EXPECT_EQ(run.out_, "");  // no document ran
  EXPECT_NE(run.err_.find("cannot write theirs.json: Permission denied"), std::string::npos)
      << run.err_;
  EXPECT_EQ(test_files::read(directory_ / "theirs.json"), "old");
}

TEST_F(OutputTargetsTest, FullDiskReplacesNoReportAndLeavesNoTemporary) {
  const std::vector<std::string> args = {"--json", "r.json", "--junit", "r.xml",
                                         "--html", "r.html", "corpus"};
  const RunnerRun sized = runIn(directory_, args);
  ASSERT_EQ(sized.status_, 0) << sized.err_;
  std::vector<std::uintmax_t> sizes;
  for (const char* name : {"r.json", "r.xml", "r.html"})
    sizes.push_back(fs::file_size(directory_ / name));
  std::sort(sizes.begin(), sizes.end());
  ASSERT_LT(sizes.front(), sizes.back());
  for (const char* name : {"r.json", "r.xml", "r.html"}) test_files::write(directory_ / name, "old");
  // Room for the smallest report only.
  const auto before = snapshot(directory_);
  const RunnerRun run = runWithRoomFor(directory_, args, sizes.front());
  EXPECT_EQ(run.status_, 2);
  EXPECT_NE(run.err_.find("cannot write"), std::string::npos) << run.err_;
  EXPECT_EQ(snapshot(directory_), before);
}

std::size_t countEntries(const fs::path& directory, bool temporaries) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error))
    count += (entry.path().filename().string().rfind(".cr.", 0) == 0) == temporaries;
  return count;
}

// As a shell's ulimit -f sets it, SIGXFSZ left at its default: a report or
// a finding past the limit is an error that says why, and leaves nothing.
TEST_F(OutputTargetsTest, FileSizeLimitIsAnErrorWithAMessage) {
  test_files::write(directory_ / "corpus" / "n_big.json", "[1]" + std::string(8192, ' '));
  run_program::Options reports =
      runner(directory_, {"--json", "a.json", "--html", "a.html", "corpus"});
  reports.limits_ = {{RLIMIT_FSIZE, 4096}};
  const RunnerRun written = run_program::run(reports);
  EXPECT_EQ(written.status_, 2) << written.err_;
  EXPECT_NE(written.err_.find("cannot write a."), std::string::npos) << written.err_;
  EXPECT_NE(written.err_.find("File too large"), std::string::npos) << written.err_;
  EXPECT_EQ(countEntries(directory_, true), 0u);
  EXPECT_FALSE(fs::exists(directory_ / "a.json"));

  run_program::Options findings = runner(directory_, {"--save-findings", "found", "corpus"});
  findings.limits_ = {{RLIMIT_FSIZE, 4096}};
  const RunnerRun saved = run_program::run(findings);
  EXPECT_EQ(saved.status_, 2) << saved.err_;
  EXPECT_NE(saved.err_.find("cannot save found/n_big.json: File too large"), std::string::npos)
      << saved.err_;
  EXPECT_EQ(countEntries(directory_ / "found", true), 0u);
}

TEST_F(OutputTargetsTest, SignalDuringTheFinalWriteRemovesTheTemporaries) {
  ASSERT_EQ(mkfifo((directory_ / "fifo").c_str(), 0666), 0);
  test_files::write(directory_ / "r.xml", "old");
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const auto before = snapshot(directory_);
    // Nobody reads the FIFO: the runner waits in the final write, with the
    // JUnit file's temporary written beside it.
    run_program::Program program(runner(directory_, {"--junit", "r.xml", "--json", "fifo", "corpus"}));
    // A sanity bound: a runner that ended early, or never got there, fails
    // the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool holding = false;
    while (!holding && program.running() && std::chrono::steady_clock::now() < giveUp) {
      for (const auto& entry : fs::directory_iterator(directory_))
        holding = holding || entry.path().filename().string().rfind(".cr.", 0) == 0;
      if (!holding) usleep(10000);
    }
    if (!holding) {
      program.kill(SIGKILL);
      FAIL() << "no temporary while the runner ran: " << program.wait().err_;
    }
    program.kill(signal);
    EXPECT_EQ(program.wait().signal_, signal);
    EXPECT_EQ(snapshot(directory_), before);
  }
}

// Workers save findings all the time; a signal to the runner, or to its
// whole process group as a terminal sends it, leaves no partial finding.
TEST_F(OutputTargetsTest, SignalWhileWorkersSaveFindingsLeavesNoTemporary) {
  for (const bool group : {false, true}) {
    SCOPED_TRACE(group ? "process group" : "runner alone");
    fs::remove_all(directory_ / "found");
    run_program::Options options =
        runner(directory_, {"--generate", "3000000", "--save-findings", "found"});
    options.ownProcessGroup_ = group;
    options.timeLimitSeconds_ = 120;
    run_program::Program program(options);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (countEntries(directory_ / "found", false) < 20 && program.running() &&
           std::chrono::steady_clock::now() < giveUp)
      usleep(10000);
    if (!program.running()) FAIL() << "the run ended early: " << program.wait().err_;
    group ? program.killGroup(SIGTERM) : program.kill(SIGTERM);
    EXPECT_EQ(program.wait().signal_, SIGTERM);
    EXPECT_EQ(countEntries(directory_ / "found", true), 0u);
  }
}

TEST_F(OutputTargetsTest, ReportThatCannotReachStandardOutputIsAnError) {
  if (!makeDevice("full", 7)) GTEST_SKIP() << "mknod is not allowed here";
  const std::string full = (directory_ / "full").string();
  test_files::write(directory_ / "s.json", "");
  ASSERT_EQ(runIn(directory_, {"--json", "s.json", "corpus"}).status_, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"corpus"},
        std::vector<std::string>{"--baseline", "s.json", "corpus"},
        std::vector<std::string>{"--help"}}) {
    SCOPED_TRACE(args.front());
    run_program::Options options = runner(directory_, args);
    options.stdout_ = run_program::Output::File;
    options.stdoutPath_ = full;
    const RunnerRun run = run_program::run(options);
    EXPECT_EQ(run.status_, 2);
    EXPECT_NE(run.err_.find("cannot write the report on standard output"), std::string::npos)
        << run.err_;
  }
}

// --- Findings.

TEST_F(OutputTargetsTest, FindingsAlikeInSafeBytesAreSavedUnderUniqueNames) {
  // n_ documents that parse: each deviates and is saved.
  fs::remove_all(directory_ / "corpus");
  fs::create_directory(directory_ / "corpus");
  for (const char* name : {"n_a\x01.json", "n_a\x02.json", "n_a?.json", "n_a-.json"})
    test_files::write(directory_ / "corpus" / name, std::string("[\"") + name[3] + "\"]");
  fs::create_directory(directory_ / "found");
  // An earlier run's longer file of the same name is replaced whole.
  test_files::write(directory_ / "found" / "n_a-.json", std::string(1000, ' ') + "[0]");
  const RunnerRun run = runIn(directory_, {"--save-findings", "found", "corpus"});
  EXPECT_EQ(run.status_, 1) << run.err_;
  EXPECT_NE(run.out_.find("4 deviating document(s) saved"), std::string::npos) << run.out_;
  const auto found = snapshot(directory_ / "found");
  const std::map<std::string, std::string> expected = {
      {"n_a-.json", "file [\"-\"]"},
      {"n_a-_2.json", "file [\"\x01\"]"},
      {"n_a-_3.json", "file [\"\x02\"]"},
      {"n_a-_4.json", "file [\"?\"]"}};
  EXPECT_EQ(found, expected);
}

// Names at the file system's limit still fit once numbered or given
// ".json": shortened with a hash, distinct, and every finding saved.
TEST_F(OutputTargetsTest, FindingNamesPastTheNameLimitAreShortenedAndStayDistinct) {
  fs::remove_all(directory_ / "corpus");
  fs::create_directory(directory_ / "corpus");
  const std::string stem = "n_" + std::string(247, 'a');
  const std::vector<std::string> names = {stem + "?.json", stem + "-.json",
                                          "n_" + std::string(253, 'b')};
  for (const std::string& name : names) {
    ASSERT_EQ(name.size(), 255u);
    test_files::write(directory_ / "corpus" / name, "[1]");
  }
  // A file named on the command line needs no ".json"; its finding gets it.
  const RunnerRun run =
      runIn(directory_, {"--save-findings", "found", "corpus", "corpus/" + names.back()});
  EXPECT_EQ(run.status_, 1) << run.err_;
  EXPECT_NE(run.out_.find("3 deviating document(s) saved"), std::string::npos) << run.out_;
  const auto found = snapshot(directory_ / "found");
  EXPECT_EQ(found.size(), 3u);
  EXPECT_EQ(found.count(stem + "-.json"), 1u);
  for (const auto& [name, content] : found) {
    EXPECT_LE(name.size(), 255u) << name;
    EXPECT_EQ(name.substr(name.size() - 5), ".json") << name;
    EXPECT_EQ(content, "file [1]") << name;
  }
}

TEST_F(OutputTargetsTest, FindingThatDoesNotFitLeavesNothingUnderItsName) {
  test_files::write(directory_ / "corpus" / "n_big.json", "[1]" + std::string(4096, ' '));
  fs::create_directory(directory_ / "found");
  const RunnerRun run = runWithRoomFor(directory_, {"--save-findings", "found", "corpus"}, 1024);
  EXPECT_EQ(run.status_, 2) << run.err_;
  EXPECT_NE(run.err_.find("cannot save"), std::string::npos) << run.err_;
  EXPECT_TRUE(fs::is_empty(directory_ / "found"));
}

} // namespace
