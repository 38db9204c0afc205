// Report files and findings reach the disk before they are renamed into
// place, their directories after, and a write, sync or rename that fails
// leaves no temporary and no partial file, through the runner's command
// line. A shim over the C library logs those calls and fails the one chosen.
#include <gtest/gtest.h>

#include "runner_process.h"
#include "support/test_files.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One line of the shim's log: "KIND NUMBER PATH[ TARGET]".
struct Call {
  std::string kind_;
  long number_ = 0;
  std::string path_;
  std::string target_;  // a rename's
};

std::vector<Call> readLog(const fs::path& path) {
  std::vector<Call> calls;
  std::istringstream lines(test_files::read(path));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Call call;
    fields >> call.kind_ >> call.number_ >> call.path_ >> call.target_;
    calls.push_back(call);
  }
  return calls;
}

bool isTemporary(const std::string& path) {
  return fs::path(path).filename().string().rfind(".cr.", 0) == 0;
}

// The call of KIND on PATH, or nullptr.
const Call* find(const std::vector<Call>& calls, const std::string& kind,
                 const std::string& path) {
  for (const Call& call : calls)
    if (call.kind_ == kind && call.path_ == path) return &call;
  return nullptr;
}

// "KIND:NUMBER" for the shim to fail the call of KIND on PATH.
std::string failing(const std::vector<Call>& calls, const std::string& kind,
                    const std::string& path) {
  const Call* call = find(calls, kind, path);
  if (call == nullptr) ADD_FAILURE() << "no " << kind << " of " << path;
  return kind + ":" + std::to_string(call ? call->number_ : 0);
}

std::size_t position(const std::vector<Call>& calls, const Call* call) {
  return static_cast<std::size_t>(call - calls.data());
}

std::vector<const Call*> renames(const std::vector<Call>& calls) {
  std::vector<const Call*> found;
  for (const Call& call : calls)
    if (call.kind_ == "rename") found.push_back(&call);
  return found;
}

class ReportDurabilityTest : public ::testing::Test {
protected:
  void SetUp() override {
#ifndef IO_FAULTS_SHIM
    GTEST_SKIP() << "no preloaded shim: " << SHIM_UNAVAILABLE;
#endif
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/report_durability_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Without links, as the shim sees the paths.
    directory_ = fs::canonical(pattern);
    work_ = directory_ / "work";
    fs::create_directories(work_ / "corpus");
    test_files::write(work_ / "corpus" / "y_ok.json", "[1]");
  }
  void TearDown() override {
    if (!directory_.empty()) fs::remove_all(directory_);
  }

  // The runner in the work directory under the shim; a fresh log.
  run_program::Result run(const std::vector<std::string>& args,
                          const std::string& fail = std::string(),
                          const std::string& kill = std::string()) {
    fs::remove(log());
    run_program::Options options = runner_process::options(args);
    options.workingDirectory_ = work_.string();
#ifdef IO_FAULTS_SHIM
    options.preload_ = IO_FAULTS_SHIM;
#endif
    options.set_ = {"IO_SHIM_WATCH=" + work_.string(), "IO_SHIM_LOG=" + log().string(),
                    "IO_SHIM_FAIL=" + fail, "IO_SHIM_KILL=" + kill};
    return run_program::run(options);
  }

  fs::path log() const { return directory_ / "io.log"; }

  // Entries of the work directory's folder whose names start with ".cr.".
  std::vector<std::string> temporaries(const fs::path& folder) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
      if (isTemporary(entry.path().string())) found.push_back(entry.path().string());
    return found;
  }

  fs::path directory_;
  fs::path work_;
};

const std::vector<std::string> kReports = {"r.json", "r.xml", "r.html"};

std::vector<std::string> reportArgs() {
  return {"--json", "r.json", "--junit", "r.xml", "--html", "r.html", "corpus"};
}

// Every temporary renamed into place was written and synced before any
// rename, and the directory is synced after the last.
void expectDurableOrder(const std::vector<Call>& calls, const std::string& directory,
                        std::size_t files) {
  const std::vector<const Call*> renamed = renames(calls);
  ASSERT_EQ(renamed.size(), files);
  const std::size_t firstRename = position(calls, renamed.front());
  for (const Call& call : calls)
    if (call.kind_ == "fsync" && isTemporary(call.path_)) {
      EXPECT_LT(position(calls, &call), firstRename) << "synced after a rename: " << call.path_;
    }
  for (const Call* rename : renamed) {
    SCOPED_TRACE(rename->target_);
    const Call* written = find(calls, "write", rename->path_);
    const Call* synced = find(calls, "fsync", rename->path_);
    ASSERT_NE(written, nullptr);
    ASSERT_NE(synced, nullptr);
    EXPECT_LT(position(calls, written), position(calls, synced));
  }
  const Call* directorySynced = find(calls, "fsync", directory);
  ASSERT_NE(directorySynced, nullptr) << "the directory is never synced";
  EXPECT_GT(position(calls, directorySynced), position(calls, renamed.back()));
}

TEST_F(ReportDurabilityTest, ReportsAreSyncedBeforeTheyAreRenamedAndTheirDirectoryAfter) {
  const run_program::Result result = run(reportArgs());
  ASSERT_EQ(result.status_, 0) << result.err_;
  expectDurableOrder(readLog(log()), work_.string(), kReports.size());
}

TEST_F(ReportDurabilityTest, AFailedWriteSyncOrRenameOfAReportLeavesNoTemporary) {
  // A clean run numbers the calls; the same run again fails one of them.
  ASSERT_EQ(run(reportArgs()).status_, 0);
  const std::vector<Call> calls = readLog(log());
  const std::vector<const Call*> renamed = renames(calls);
  ASSERT_EQ(renamed.size(), kReports.size());
  struct Failure {
    std::string name_;
    std::string fail_;      // KIND:NUMBER
    std::size_t replaced_;  // reports renamed into place before it failed
  };
  std::vector<Failure> failures;
  for (std::size_t i = 0; i < renamed.size(); ++i) {
    const std::string report = fs::path(renamed[i]->target_).filename().string();
    for (const char* kind : {"write", "fsync"})
      failures.push_back(
          {std::string(kind) + " of " + report, failing(calls, kind, renamed[i]->path_), 0});
    // The renames before it are done: those reports are new, the rest old.
    failures.push_back(
        {"rename of " + report, "rename:" + std::to_string(renamed[i]->number_), i});
  }
  failures.push_back(
      {"sync of the directory", failing(calls, "fsync", work_.string()), renamed.size()});

  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name_ + " (" + failure.fail_ + ")");
    for (const std::string& report : kReports) test_files::write(work_ / report, "old");
    const run_program::Result result = run(reportArgs(), failure.fail_);
    EXPECT_EQ(result.status_, 2);
    EXPECT_NE(result.err_.find("cannot write r."), std::string::npos) << result.err_;
    EXPECT_EQ(temporaries(work_), std::vector<std::string>());
    for (std::size_t i = 0; i < renamed.size(); ++i) {
      const fs::path report = renamed[i]->target_;
      if (i < failure.replaced_) {
        EXPECT_NE(test_files::read(report), "old") << report << " was not replaced";
      } else {
        EXPECT_EQ(test_files::read(report), "old") << report << " was replaced";
      }
    }
  }
}

TEST_F(ReportDurabilityTest, AFindingIsSyncedBeforeItIsRenamedAndAFailureLeavesNothing) {
  // An n_ document that parses deviates and is saved.
  test_files::write(work_ / "corpus" / "n_parses.json", "[2]");
  const std::vector<std::string> args = {"--jobs", "1", "--save-findings", "found", "corpus"};
  ASSERT_EQ(run(args).status_, 1);
  const std::vector<Call> calls = readLog(log());
  expectDurableOrder(calls, (work_ / "found").string(), 1);
  ASSERT_EQ(test_files::read(work_ / "found" / "n_parses.json"), "[2]");
  const std::string temporary = renames(calls).front()->path_;

  for (const char* kind : {"write", "fsync", "rename"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(work_ / "found");
    const run_program::Result result = run(args, failing(calls, kind, temporary));
    EXPECT_EQ(result.status_, 2);
    EXPECT_NE(result.err_.find("cannot save"), std::string::npos) << result.err_;
    EXPECT_TRUE(fs::is_empty(work_ / "found")) << "a temporary or a partial finding remains";
  }
}

// A worker that dies in the middle of saving a finding leaves its temporary;
// the runner removes it once its workers have ended.
TEST_F(ReportDurabilityTest, AWorkerKilledWhileSavingLeavesNoTemporary) {
  test_files::write(work_ / "corpus" / "n_parses.json", "[2]");
  const std::vector<std::string> args = {"--jobs", "1", "--save-findings", "found", "corpus"};
  ASSERT_EQ(run(args).status_, 1);
  const std::vector<Call> calls = readLog(log());
  const std::string temporary = renames(calls).front()->path_;
  for (const char* kind : {"write", "fsync", "rename"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(work_ / "found");
    const run_program::Result result = run(args, std::string(), failing(calls, kind, temporary));
    EXPECT_EQ(result.status_, 2) << result.err_;
    EXPECT_EQ(temporaries(work_ / "found"), std::vector<std::string>());
  }
}

// A finding that cannot be saved is said so in its record and at the end;
// the run goes on, saves the others and writes its reports.
TEST_F(ReportDurabilityTest, AFindingNotSavedDoesNotEndTheRun) {
  test_files::write(work_ / "corpus" / "n_first.json", "[2]");
  test_files::write(work_ / "corpus" / "n_second.json", "[3]");
  // The report outside the watched folder: only the worker's writes count.
  const fs::path report = directory_ / "r.json";
  const std::vector<std::string> args = {"--jobs", "1", "--json", report.string(),
                                         "--save-findings", "found", "corpus"};
  ASSERT_EQ(run(args).status_, 1);
  const std::vector<Call> calls = readLog(log());
  const Call* first = nullptr;
  for (const Call* rename : renames(calls))
    if (rename->target_ == (work_ / "found" / "n_first.json").string()) first = rename;
  ASSERT_NE(first, nullptr);
  fs::remove_all(work_ / "found");
  fs::remove(report);
  const run_program::Result result = run(args, failing(calls, "write", first->path_));
  EXPECT_EQ(result.status_, 2);
  EXPECT_NE(result.err_.find("1 finding(s) could not be saved (first: cannot save found/"
                             "n_first.json: Input/output error)"),
            std::string::npos)
      << result.err_;
  EXPECT_NE(result.out_.find("  Not saved : cannot save found/n_first.json"), std::string::npos)
      << result.out_;
  EXPECT_NE(result.out_.find("1 deviating document(s) saved in found"), std::string::npos);
  EXPECT_NE(result.out_.find("1/3 documents conform"), std::string::npos) << result.out_;
  EXPECT_EQ(test_files::read(work_ / "found" / "n_second.json"), "[3]");
  EXPECT_FALSE(fs::exists(work_ / "found" / "n_first.json"));
  EXPECT_EQ(temporaries(work_ / "found"), std::vector<std::string>());
  EXPECT_NE(test_files::read(report).find("\"not_saved\": \"cannot save found/n_first.json"),
            std::string::npos);
}

} // namespace
