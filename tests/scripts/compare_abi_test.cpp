// scripts/compare_abi.sh on small libraries of the test's own, built with
// the compiler CMake found: the same soname with a function more or one
// fewer, another soname; and its refusals (the same file twice, a static
// archive).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "script_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using script_run::contains;

// The last line, without its line feed.
std::string lastLine(const std::string& text) {
  // For text that is empty or only line feeds, find_last_not_of gives npos, and npos + 1 wraps to
  // 0, so the result is empty.
  const std::string body = text.substr(0, text.find_last_not_of('\n') + 1);
  // The same wrap keeps a single line whole: "a\nb\n" is cut to "a\nb" and gives "b", while "b"
  // alone gives "b".
  return body.substr(body.find_last_of('\n') + 1);
}

class CompareAbiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // root_ has to end in a slash: file names are appended to it directly, and it is also the
    // working directory.
    root_ = test_files::freshDirectory("compare_abi_");
    test_files::write(root_ + "two.cpp",
                      "int first() { return 1; }\nint second() { return 2; }\n");
    // The two sources differ by second() alone, the symbol that the rows expect to see added or
    // removed.
    test_files::write(root_ + "one.cpp", "int first() { return 1; }\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // SOURCE built into NAME, a shared library with SONAME (or an object).
  void compile(const std::vector<std::string>& args) {
    run_program::Options options;
    options.argv_ = {CXX_COMPILER};
    options.argv_.insert(options.argv_.end(), args.begin(), args.end());
    options.workingDirectory_ = root_;
    const run_program::Result built = run_program::run(options);
    // A failed ASSERT here returns from this helper only; the calling test goes on.
    ASSERT_EQ(0, built.status_) << built.err_;
  }
  void shared(const std::string& source, const std::string& name,
              const std::string& soname) {
    // The soname is recorded inside the library whatever its file name, so differently named files
    // can share libdemo.so.1.
    compile({"-shared", "-fPIC", "-Wl,-soname," + soname, "-o", name, source});
  }
  run_program::Result compare(const std::string& a, const std::string& b) {
    return script_run::run("compare_abi.sh", {a, b}, {}, root_);
  }

  std::string root_;
};

TEST_F(CompareAbiTest, TellsWhatAChangeMeansForAPackager) {
  shared("two.cpp", "libtwo.so", "libdemo.so.1");
  // Built as a file of its own, since the script refuses to compare a file with itself.
  shared("two.cpp", "libtwo copy.so", "libdemo.so.1");
  shared("one.cpp", "libone.so", "libdemo.so.1");
  shared("two.cpp", "libnext.so", "libdemo.so.2");
  const struct {
    const char* name;
    // a is the old side and b the new: libone.so then libtwo.so reads as an addition, the reverse
    // as a removal.
    std::string a, b;
    int status;
    std::string part, verdict;
  } rows[] = {
      {"identical", "libtwo.so", "libtwo copy.so", 0, "0 symbol(s) removed, 0 added\n",
       "ABI: no change"},
      {"one symbol added", "libone.so", "libtwo.so", 1, "  added: second()\n",
       "ABI: symbols added (1), none removed"},
      {"one removed, same soname", "libtwo.so", "libone.so", 1,
       "  removed: second()\n",
       "ABI: ABI break: 1 symbol(s) removed under the same soname libdemo.so.1"},
      {"soname changed", "libtwo.so", "libnext.so", 1, "soname libdemo.so.2",
       "ABI: soname changed (libdemo.so.1 -> libdemo.so.2): dependants must be "
       "rebuilt"},
  };
  for (const auto& row : rows) {
    const run_program::Result run = compare(row.a, row.b);
    EXPECT_EQ(row.status, run.status_) << row.name << ": " << run.err_;
    EXPECT_TRUE(contains(run.out_, row.part)) << row.name << ": " << run.out_;
    // rfind from position 0 can match only at the start, so the verdict is a prefix and the last
    // line may say more after it.
    EXPECT_EQ(0u, lastLine(run.out_).rfind(row.verdict, 0))
        << row.name << ": " << lastLine(run.out_);
    // abidiff, where installed, works without debug information.
    if (contains(run.out_, "\nabidiff ")) {
      EXPECT_TRUE(contains(run.out_, "on the ELF symbols (no debug information)"))
          << row.name;
    }
  }
}

TEST_F(CompareAbiTest, RefusesWhatItCannotCompare) {
  shared("two.cpp", "libtwo.so", "libdemo.so.1");
  compile({"-c", "-fPIC", "-o", "one.o", "one.cpp"});
  run_program::Options archive;
  // Run directly because compile() puts the compiler first in every command.
  archive.argv_ = {"ar", "rc", "libone.a", "one.o"};
  archive.workingDirectory_ = root_;
  ASSERT_EQ(0, run_program::run(archive).status_);
  // The link's target is relative to the link's own directory, so it leads to the libtwo.so built
  // above.
  fs::create_symlink("libtwo.so", root_ + "liblink.so");
  const struct {
    const char* name;
    // A list, not a pair as compare() takes, so that a row can pass a single argument.
    std::vector<std::string> args;
    std::string message;
  } rows[] = {
      {"the same file twice", {"libtwo.so", "libtwo.so"}, "are the same file"},
      {"a link to the same file", {"libtwo.so", "liblink.so"}, "are the same file"},
      {"a static archive", {"libtwo.so", "libone.a"},
       "libone.a is a static archive, not a shared library"},
      {"not a library", {"one.cpp", "libtwo.so"}, "one.cpp is not a shared library"},
      {"a missing file", {"libtwo.so", "none.so"}, "none.so is not a file"},
      {"one argument", {"libtwo.so"}, "Usage: "},
  };
  for (const auto& row : rows) {
    const run_program::Result run =
        script_run::run("compare_abi.sh", row.args, {}, root_);
    // Status 2 sets a refusal apart from 0 (no change) and 1 (a difference).
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_TRUE(contains(run.err_, row.message)) << row.name << ": " << run.err_;
    EXPECT_EQ("", run.out_) << row.name;
  }
}

} // namespace
