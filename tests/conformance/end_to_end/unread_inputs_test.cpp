// What the runner reads besides the library's answers, through its command
// line: directory entries that are no document to read, files it cannot
// read in full, and --baseline and --merge inputs that are not what they
// claim to be. None of it may be charged to the library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "runner_process.h"
#include "support/sanitizer.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::Not;
using runner_process::RunnerRun;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// A socket file at path, as a server leaves one.
bool makeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

void makeSparse(const std::string& path, off_t size) {
  test_files::write(path, "");
  ASSERT_EQ(0, truncate(path.c_str(), size));
}

class UnreadInputsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("unread_inputs_");
    corpus_ = root_ + "corpus/";
    fs::create_directory(corpus_);
  }
  void TearDown() override { fs::remove_all(root_); }

  RunnerRun runner(const std::vector<std::string>& args) {
    return runner_process::run(args);
  }

  std::string root_;
  std::string corpus_;
};

// Every *.json entry of a directory is a document: those that are no
// regular file, or too large, are listed as not read, and the run cannot
// say all conform; a file found twice is checked once.
TEST_F(UnreadInputsTest, EntriesThatCannotBeReadAreListedAndTheRunIsOpen) {
  test_files::write(corpus_ + "y_a.json", "[1]");
  ASSERT_EQ(0, mkfifo((corpus_ + "y_fifo.json").c_str(), 0600));
  ASSERT_TRUE(makeSocket(corpus_ + "y_socket.json"));
  fs::create_symlink("nowhere", corpus_ + "y_dangling.json");
  fs::create_symlink("y_loop.json", corpus_ + "y_loop.json");
  fs::create_directory(corpus_ + "y_dir.json");
  fs::create_symlink("y_a.json", corpus_ + "y_same.json");
  // More than the read limit, though nothing of it is on the disk.
  makeSparse(corpus_ + "y_sparse.json", off_t(3) << 20);
  struct Entry {
    const char* name;
    const char* reason;
  };
  std::vector<Entry> entries = {
      {"y_dangling.json", "a dangling symbolic link"},
      {"y_dir.json", "a directory"},
      {"y_fifo.json", "a FIFO"},
      {"y_loop.json", "a loop of symbolic links"},
      {"y_socket.json", "a socket"},
      {"y_sparse.json", "larger than the read limit of 1 MiB (3145728 bytes)"}};
  // A node of the zero device of our own, where this user may make one.
  if (mknod((root_ + "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
    fs::create_symlink(root_ + "zero", corpus_ + "y_zero.json");
    entries.push_back({"y_zero.json", "a character device"});
  }

  const std::string json = root_ + "results.json";
  const std::string html = root_ + "results.html";
  const std::string junit = root_ + "results.xml";
  const RunnerRun run = runner({"--profile", "rfc8259", "--max-document-size", "1",
                                "--json", json, "--html", html, "--junit", junit,
                                corpus_});
  EXPECT_EQ(2, run.status_) << run.out_ << run.err_;
  EXPECT_THAT(run.err_, HasSubstr(std::to_string(entries.size()) +
                                     " document(s) could not be read in full"));
  for (const Entry& entry : entries) {
    EXPECT_THAT(run.out_, HasSubstr(std::string("* ") + entry.name + " not read:\n"
                                  "  Reason    : " + entry.reason + "\n"))
        << entry.name << "\n" << run.out_;
    EXPECT_THAT(test_files::read(json), HasSubstr(std::string("\"not_read\": \"") +
                                                     entry.reason + "\""))
        << entry.name;
  }
  EXPECT_THAT(run.out_, Not(HasSubstr("deviation")));
  EXPECT_THAT(run.out_, HasSubstr("Note: " + corpus_ + "y_same.json is the same file as " +
                                    corpus_ + "y_a.json: checked once\n"));
  EXPECT_THAT(run.out_, HasSubstr("1/" + std::to_string(entries.size() + 1) +
                                    " documents conform (" +
                                    std::to_string(entries.size()) + " not read)\n"));
  EXPECT_THAT(test_files::read(json), HasSubstr("\"not_read\": " +
                                                   std::to_string(entries.size()) + "}"));
  EXPECT_THAT(test_files::read(json),
                       HasSubstr("\"duplicates\": [\n    {\"path\": \"" + corpus_ +
                           "y_same.json\", \"same_as\": \"" + corpus_ +
                           "y_a.json\"}\n  ],\n"));
  // No outcome shown for what was not read: y_a.json's is the page's one.
  const std::string page = test_files::read(html);
  EXPECT_EQ(entries.size(), occurrences(page, "<tr class=\"doc not_read\">"));
  EXPECT_EQ(1u, occurrences(page, "<td class=\"cell "));
  EXPECT_THAT(page, HasSubstr("1 of " + std::to_string(entries.size() + 1) +
                                 " documents conform, <span class=\"bad\">" +
                                 std::to_string(entries.size()) + " not read</span>"));
  // The runner's errors, not failures of the library.
  const std::string xml = test_files::read(junit);
  EXPECT_EQ(entries.size(), occurrences(xml, "<error type=\"not_read\""));
  EXPECT_EQ(0u, occurrences(xml, "<failure"));
}

// A document over the workers' memory cap while it is read is the
// runner's failure, not a crash of the library.
// Under --baseline a document not read still has its record, which the
// message on standard error points at; a document that was read and now
// is not (or the reverse) is listed alone as that change.
// --recursive walks a tree: nested and hidden directories, documents in
// bytewise order of their path under PATH (their "path"), a link to a
// directory not followed, a FIFO deep down not read, a hard link checked once.
TEST_F(UnreadInputsTest, RecursiveWalksTheTreeButNotLinksToDirectories) {
  for (const char* directory : {"a/b", ".hidden", "c", "outside"})
    fs::create_directories(corpus_ + directory);
  test_files::write(corpus_ + "a/b/y_deep.json", "[1]");
  test_files::write(corpus_ + "a/n_mid.json", "[01]");
  test_files::write(corpus_ + ".hidden/y_hidden.json", "[2]");
  test_files::write(corpus_ + "outside/y_out.json", "[3]");
  ASSERT_EQ(0, mkfifo((corpus_ + "c/y_fifo.json").c_str(), 0600));
  fs::create_directory_symlink("../outside", corpus_ + "a/link");
  fs::create_directory_symlink("a", corpus_ + "loop");
  fs::create_hard_link(corpus_ + "a/n_mid.json", corpus_ + "c/n_again.json");

  const RunnerRun flat = runner({corpus_});
  EXPECT_EQ(2, flat.status_);
  EXPECT_THAT(flat.err_, HasSubstr(corpus_ + " holds no .json file\n"));

  const std::string json = root_ + "results.json";
  const RunnerRun walked = runner({"--recursive", "--json", json, corpus_});
  EXPECT_EQ(2, walked.status_) << walked.err_;
  EXPECT_THAT(walked.out_, HasSubstr("* c/y_fifo.json not read:\n  Reason    : a FIFO\n"));
  EXPECT_THAT(walked.out_, HasSubstr("Note: " + corpus_ + "c/n_again.json is the same file as " +
                                     corpus_ + "a/n_mid.json: checked once\n"));
  // The documents' paths, before the duplicates' own.
  std::string results = test_files::read(json);
  results = results.substr(0, results.find("\"duplicates\""));
  std::vector<std::string> paths;
  for (std::size_t at = results.find("\"path\": \""); at != std::string::npos;
       at = results.find("\"path\": \"", at + 1)) {
    const std::size_t start = at + 9;
    if (results.compare(start, 1, "\"") == 0) continue;  // a value check's path
    paths.push_back(results.substr(start, results.find('"', start) - start));
  }
  EXPECT_EQ((std::vector<std::string>{".hidden/y_hidden.json", "a/b/y_deep.json",
                                      "a/n_mid.json", "c/y_fifo.json",
                                      "outside/y_out.json"}),
            paths);
}

TEST_F(UnreadInputsTest, RecursiveSaysWhenTheTreeHoldsNoDocument) {
  fs::create_directories(corpus_ + "a/b");
  test_files::write(corpus_ + "a/b/notes.txt", "x");
  const RunnerRun run = runner({"--recursive", corpus_});
  EXPECT_EQ(2, run.status_);
  EXPECT_THAT(run.err_, HasSubstr(corpus_ + " holds no .json file in its tree\n"));
}

TEST_F(UnreadInputsTest, ABaselineRunShowsTheRecordOfADocumentNotRead) {
  test_files::write(corpus_ + "y_a.json", "[1]");
  test_files::write(corpus_ + "y_b.json", "[2]");
  const std::string read = root_ + "read.json";
  ASSERT_EQ(0, runner({"--json", read, corpus_}).status_);
  fs::remove(corpus_ + "y_b.json");
  ASSERT_EQ(0, mkfifo((corpus_ + "y_b.json").c_str(), 0600));
  const std::string notRead = root_ + "not_read.json";
  const RunnerRun now = runner({"--baseline", read, "--json", notRead, corpus_});
  EXPECT_EQ(2, now.status_);
  EXPECT_EQ(0u, now.out_.find("* y_b.json not read:\n"
                              "  Reason    : a FIFO\n"
                              "Baseline: jsoncpp "))
      << now.out_;
  EXPECT_THAT(now.out_, ::testing::EndsWith(", 2 documents\n"
                                            "\n"
                                            "y_b.json read: read -> not read\n"
                                            "\n"
                                            "1 document(s) changed, 0 added, 0 removed\n"));
  EXPECT_THAT(now.err_, HasSubstr("could not be read in full (see their records)"));

  fs::remove(corpus_ + "y_b.json");
  test_files::write(corpus_ + "y_b.json", "[2]");
  const RunnerRun back = runner({"--baseline", notRead, corpus_});
  EXPECT_EQ(1, back.status_) << back.err_;
  EXPECT_THAT(back.out_, ::testing::EndsWith("\n\ny_b.json read: not read -> read\n\n"
                                             "1 document(s) changed, 0 added, 0 removed\n"));
}

TEST_F(UnreadInputsTest, ADocumentOverTheMemoryCapWhileReadIsNotRead) {
#ifdef UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a cap allows";
#endif
  makeSparse(corpus_ + "y_big.json", off_t(200) << 20);
  test_files::write(corpus_ + "y_b.json", "[2]");
  const RunnerRun run = runner({"--memory-limit", "64", "--profile", "rfc8259", corpus_});
  EXPECT_EQ(2, run.status_) << run.out_ << run.err_;
  EXPECT_THAT(run.out_, HasSubstr("* y_big.json not read:\n"
                                "  Reason    : over the memory limit of 64 MiB while read\n"));
  EXPECT_THAT(run.out_, HasSubstr("1/2 documents conform (1 not read)\n"));
}

// --records kinds and none leave out deviations' records, all but the
// first of each kind or all; a document not read is no deviation, and keeps
// its record under each.
TEST_F(UnreadInputsTest, ADocumentNotReadKeepsItsRecordUnderEveryRecordsChoice) {
  test_files::write(corpus_ + "n_plus.json", "[+1]");
  ASSERT_EQ(0, mkfifo((corpus_ + "y_fifo.json").c_str(), 0600));
  for (const char* records : {"all", "kinds", "none"}) {
    const RunnerRun run = runner({"--records", records, "--profile", "rfc8259", corpus_});
    EXPECT_EQ(2, run.status_) << records << ": " << run.err_;
    EXPECT_THAT(run.out_, HasSubstr("* y_fifo.json not read:\n  Reason    : a FIFO\n"))
        << records << "\n" << run.out_;
    EXPECT_EQ(std::string(records) != "none",
              run.out_.find("Detail of n_plus.json") != std::string::npos)
        << records << "\n" << run.out_;
  }
}

// Under a lower hard RLIMIT_AS than --memory-limit asks for, the workers'
// cap is that limit, and every report of the cap names the one in force.
TEST_F(UnreadInputsTest, AMachineLimitBelowTheCapIsTheCapReported) {
#ifdef UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer reserves more address space than a cap allows";
#endif
  std::string array = "[";
  for (int i = 0; i < 12500000; ++i) array += "1,";
  test_files::write(corpus_ + "y_big.json", array + "1]");
  run_program::Options options = runner_process::options(
      {"--memory-limit", "2048", "--profile", "rfc8259", "--jobs", "1",
       // Under a loaded machine the parse must run out of memory, not time.
       "--timeout", "120", corpus_});
  options.limits_ = {{RLIMIT_AS, rlim_t(400) << 20}};
  const RunnerRun run = run_program::run(options);
  EXPECT_EQ(1, run.status_) << run.err_;
  EXPECT_THAT(run.err_, HasSubstr("--memory-limit: 400 MiB, the most this process's "
                                  "address-space limit (RLIMIT_AS) allows, not 2048 MiB"));
  EXPECT_THAT(run.out_, HasSubstr("over the memory cap (rfc8259)"));
  EXPECT_THAT(run.out_, HasSubstr("exceeded the memory limit of 400 MiB"));
  EXPECT_THAT(run.out_, Not(HasSubstr("2048")));
}

// --baseline and --merge read regular files of bounded size only.
TEST_F(UnreadInputsTest, ResultsInputsMustBeRegularFilesOfBoundedSize) {
  test_files::write(corpus_ + "y_a.json", "[1]");
  ASSERT_EQ(0, mkfifo((root_ + "fifo.json").c_str(), 0600));
  makeSparse(root_ + "huge.json", off_t(3) << 30);
  const struct {
    std::string file;
    std::string why;
  } inputs[] = {
      {root_ + "fifo.json", "not a regular file"},
      {root_ + "huge.json", "larger than the read limit of 1 GiB (3221225472 bytes)"}};
  for (const auto& input : inputs) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--baseline", input.file, corpus_},
          std::vector<std::string>{"--merge", input.file}}) {
      const RunnerRun run = runner(args);
      EXPECT_EQ(2, run.status_) << args[0] << " " << input.file;
      EXPECT_THAT(run.err_, HasSubstr(input.file + ": cannot be read: " + input.why));
    }
  }
}

// --known reads by the same rules, with its own bound: a device or a huge
// sparse file is refused at once, not read without end.
TEST_F(UnreadInputsTest, TheKnownKindsFileMustBeARegularFileOfBoundedSize) {
  test_files::write(corpus_ + "y_a.json", "[1]");
  ASSERT_EQ(0, mkfifo((root_ + "fifo.txt").c_str(), 0600));
  makeSparse(root_ + "huge.txt", off_t(3) << 30);
  std::vector<std::pair<std::string, std::string>> inputs = {
      {root_ + "fifo.txt", "not a regular file"},
      {root_ + "huge.txt", "larger than the read limit of 64 MiB (3221225472 bytes)"}};
  if (mknod((root_ + "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
    inputs.push_back({root_ + "zero", "not a regular file"});
  else
    std::cout << "[ NOTE ] mknod is not allowed here: no device case\n";
  for (const auto& [file, why] : inputs) {
    run_program::Options options = runner_process::options({"--known", file, corpus_});
    // A sanity bound: a runner reading a device would never end.
    options.timeLimitSeconds_ = 60;
    const RunnerRun run = run_program::run(options);
    EXPECT_EQ(2, run.status_) << file << ": " << run.err_;
    EXPECT_THAT(run.err_, HasSubstr("--known " + file + ": cannot be read: " + why));
  }
}

} // namespace
