// scripts/fuzz.sh and the fuzz target through their command lines: the
// refusals of bad input, the target on a known and on a new kind, a shim
// of our own planted for the fuzzing (plain and instrumented) found and
// triaged with its kind, and the OSS-Fuzz build from a clean environment.
// Skipped where Clang cannot build a libFuzzer target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

run_program::Result runCommand(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment = {},
                               const std::string& workingDirectory = "") {
  run_program::Options options;
  options.argv_ = argv;
  options.set_ = environment;
  options.workingDirectory_ = workingDirectory;
  return run_program::run(options);
}

run_program::Result fuzzScript(const std::vector<std::string>& args,
                               const std::vector<std::string>& environment = {}) {
  std::vector<std::string> argv = {"bash", SOURCE_DIR "/scripts/fuzz.sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> settings = {"BUILD_DIR=" BUILD_ROOT};
  settings.insert(settings.end(), environment.begin(), environment.end());
  return runCommand(argv, settings);
}

// Whether this Clang links a libFuzzer target with the sanitizers.
bool libFuzzerAvailable(const std::string& directory) {
  test_files::write(directory + "probe.cpp",
                    "#include <cstddef>\n#include <cstdint>\n"
                    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, "
                    "std::size_t) { return 0; }\n");
  return runCommand({CLANG, "-fsanitize=fuzzer,address,undefined",
                     directory + "probe.cpp", "-o", directory + "probe"})
             .status_ == 0;
}

class FuzzScriptTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    const std::string root = test_files::freshDirectory("fuzz_suite_");
    available_ = std::string(CLANG) != "" && libFuzzerAvailable(root);
    if (available_) {
      // Builds the target and the runner, then refuses the file: the
      // build every other test uses, and the malformed-file test's result.
      test_files::write(root + "malformed.txt", "# kinds\nnot a kind\n");
      malformed_ = fuzzScript({"--time", "1", "--known", root + "malformed.txt"});
    }
    fs::remove_all(root);
  }

  void SetUp() override { root_ = test_files::freshDirectory("fuzz_script_"); }
  void TearDown() override { fs::remove_all(root_); }

  void needLibFuzzer() {
    if (!available_) GTEST_SKIP() << CLANG << " cannot build a libFuzzer target";
  }

  static bool available_;
  static run_program::Result malformed_;
  std::string root_;
};

bool FuzzScriptTest::available_ = false;
run_program::Result FuzzScriptTest::malformed_;

const std::string kTarget = BUILD_ROOT "/target/fuzz/conformance_fuzzer";

TEST_F(FuzzScriptTest, RefusesBadInputBeforeBuilding) {
  const struct {
    std::vector<std::string> args_;
    const char* message_;
  } cases[] = {
      {{"--time", "0"}, "--time needs a whole number of seconds above 0, not '0'"},
      {{"--time", "ten"}, "not 'ten'"},
      {{"--time", "-5"}, "not '-5'"},
      {{"--time"}, "--time needs a value"},
      {{"--jobs", "0"}, "--jobs needs a number above 0"},
      {{"--engine", "honggfuzz"}, "--engine is libfuzzer or afl"},
      {{"--known", "/nonexistent/known.txt"}, "--known /nonexistent/known.txt is no readable file"},
      {{"--preload", "/nonexistent/shim.so"}, "--preload /nonexistent/shim.so is no readable file"},
      {{"--frobnicate"}, "unknown argument --frobnicate"},
  };
  for (const auto& c : cases) {
    const run_program::Result result = fuzzScript(c.args_);
    EXPECT_EQ(2, result.status_) << c.args_[0];
    EXPECT_TRUE(contains(result.err_, c.message_)) << result.err_;
    EXPECT_EQ("", result.out_);
  }
}

TEST_F(FuzzScriptTest, RefusesAClangWithoutLibFuzzer) {
  // A clang++-14 first on PATH that cannot link anything.
  const std::string bin = root_ + "bin";
  fs::create_directories(bin);
  test_files::write(bin + "/clang++-14", "#!/bin/sh\necho 'cannot find -lclang_rt.fuzzer' >&2\nexit 1\n");
  fs::permissions(bin + "/clang++-14", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  const run_program::Result result =
      fuzzScript({"--time", "5"}, {"PATH=" + bin + ":" + path});
  EXPECT_EQ(2, result.status_);
  EXPECT_TRUE(contains(result.err_, "cannot build a libFuzzer target")) << result.err_;
  EXPECT_TRUE(contains(result.err_, "cannot find -lclang_rt.fuzzer")) << result.err_;
}

TEST_F(FuzzScriptTest, RefusesAMalformedKnownFile) {
  needLibFuzzer();
  EXPECT_EQ(2, malformed_.status_) << malformed_.err_;
  EXPECT_TRUE(contains(malformed_.err_, "malformed.txt: line 2: not a deviation kind"))
      << malformed_.err_;
}

TEST_F(FuzzScriptTest, TargetPassesAKnownKindAndAbortsOnANewOne) {
  needLibFuzzer();
  test_files::write(root_ + "input", "[01]");
  // Two faults, each a part of a known kind: known by part, no finding.
  test_files::write(root_ + "both", "[01,\"\xFF\"]");
  test_files::write(root_ + "known.txt",
                    "accepted: number: leading zero\n"
                    "accepted: string: invalid UTF-8 (byte never in UTF-8) + "
                    "writer: string: invalid UTF-8 rewritten\n");
  test_files::write(root_ + "none.txt", "# no kind is known\n");
  const run_program::Result known = runCommand(
      {kTarget, "-known=" + root_ + "known.txt", root_ + "input", root_ + "both"}, {}, root_);
  EXPECT_EQ(0, known.status_) << known.err_;
  EXPECT_FALSE(contains(known.err_, "new deviation kind")) << known.err_;
  test_files::write(root_ + "zero.txt", "accepted: number: leading zero\n");
  const run_program::Result part = runCommand(
      {kTarget, "-known=" + root_ + "zero.txt", root_ + "both"}, {}, root_);
  EXPECT_NE(0, part.status_);
  EXPECT_TRUE(contains(part.err_, "new deviation kind: accepted: number: leading zero + "
                                  "writer: string: invalid UTF-8 rewritten\n"))
      << part.err_;

  const run_program::Result fresh = runCommand(
      {kTarget, root_ + "input"}, {"CONFORMANCE_FUZZ_KNOWN=" + root_ + "none.txt"}, root_);
  EXPECT_NE(0, fresh.status_);
  EXPECT_TRUE(contains(fresh.err_, "new deviation kind: accepted: number: leading zero\n"))
      << fresh.err_;
  // Run on a file, the engine saves nothing, and the target writes nothing.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"both", "input", "known.txt", "none.txt", "zero.txt"}),
            names);
}

TEST_F(FuzzScriptTest, FindsAndTriagesAPlantedShim) {
  needLibFuzzer();
  fs::create_directories(root_ + "seeds");
  test_files::write(root_ + "seeds/marker.json", "[\"plant\", 1]");
  const run_program::Result result =
      fuzzScript({"--time", "3", "--preload", REFUSING_SHIM, "--corpus", root_ + "seeds"});
  EXPECT_EQ(1, result.status_) << result.err_;
  EXPECT_TRUE(contains(result.out_, "new kind: rejected: planted refusal\n")) << result.out_;
  // Minimised by the runner's isolated workers, under the shim.
  EXPECT_TRUE(contains(result.out_, "reproducer: [\"plant\"] (9 of 12 bytes)\n"))
      << result.out_;
}

TEST_F(FuzzScriptTest, InstrumentedShimKeepsTheTargetsKindOrTakesAPlainOne) {
  needLibFuzzer();
  const std::string shim = root_ + "refuse_marker_instrumented.so";
  const run_program::Result compiled = runCommand(
      {CLANG, "-shared", "-fPIC", "-fsanitize=fuzzer-no-link", "-I" JSONCPP_INCLUDE_DIR,
       SOURCE_DIR "/tests/fuzz/shims/refuse_marker.cpp", "-o", shim, JSONCPP_LIBRARY, "-ldl"});
  ASSERT_EQ(0, compiled.status_) << compiled.err_;
  fs::create_directories(root_ + "seeds");
  test_files::write(root_ + "seeds/marker.json", "{\"plant\": true}");

  const run_program::Result alone =
      fuzzScript({"--time", "3", "--preload", shim, "--corpus", root_ + "seeds"});
  EXPECT_EQ(1, alone.status_) << alone.err_;
  EXPECT_TRUE(contains(alone.out_, "the kinds are those the fuzzer reported")) << alone.out_;
  EXPECT_TRUE(contains(alone.out_, "new kind: rejected: planted refusal\n")) << alone.out_;

  const run_program::Result paired =
      fuzzScript({"--time", "3", "--preload", shim, "--preload-triage", REFUSING_SHIM,
                  "--corpus", root_ + "seeds"});
  EXPECT_EQ(1, paired.status_) << paired.err_;
  EXPECT_TRUE(contains(paired.out_, "new kind: rejected: planted refusal\n")) << paired.out_;
  EXPECT_TRUE(contains(paired.out_, "reproducer: ")) << paired.out_;

  const run_program::Result instrumentedTriage =
      fuzzScript({"--time", "3", "--preload", shim, "--preload-triage", shim});
  EXPECT_EQ(2, instrumentedTriage.status_);
  EXPECT_TRUE(contains(instrumentedTriage.err_, "is built with coverage instrumentation too"))
      << instrumentedTriage.err_;
}

TEST_F(FuzzScriptTest, OssFuzzBuildFromACleanEnvironment) {
  needLibFuzzer();
  const std::string src = root_ + "src";
  fs::create_directories(src);
  fs::create_directory_symlink(SOURCE_DIR, src + "/jsoncpp-conformance");
  fs::create_directories(root_ + "out");
  fs::create_directories(root_ + "work");
  const std::string flags = "-O1 -fno-omit-frame-pointer -gline-tables-only "
                            "-fsanitize=address -fsanitize-address-use-after-scope "
                            "-fsanitize=fuzzer-no-link";
  const run_program::Result built = runCommand(
      {"env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "CC=" CLANG_C, "CXX=" CLANG,
       "CFLAGS=" + flags, "CXXFLAGS=" + flags, "LIB_FUZZING_ENGINE=-fsanitize=fuzzer",
       "OUT=" + root_ + "out", "SRC=" + src, "WORK=" + root_ + "work", "bash",
       SOURCE_DIR "/fuzz/oss-fuzz/build.sh"});
  ASSERT_EQ(0, built.status_) << built.err_.substr(built.err_.size() > 3000 ? built.err_.size() - 3000 : 0);
  for (const char* name : {"conformance_fuzzer", "conformance_fuzzer.dict",
                           "conformance_fuzzer.options", "conformance_fuzzer.known",
                           "conformance_fuzzer_seed_corpus.zip"})
    EXPECT_TRUE(fs::is_regular_file(root_ + "out/" + name)) << name;
  // The known kinds beside the target are read without being named.
  test_files::write(root_ + "input", "[01]");
  const run_program::Result known =
      runCommand({root_ + "out/conformance_fuzzer", root_ + "input"}, {}, root_);
  EXPECT_EQ(0, known.status_) << known.err_;
}

} // namespace
