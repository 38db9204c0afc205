// scripts/compare_builds.sh through its command line.
// - The installed library against itself, this build's programs on both
//   sides, a shim of our own preloaded on one: the comparison must list
//   exactly the documents and cases that shim affects, and end with the
//   verdict. The corpus directory's name is hostile to a shell, which must
//   see it only as data.
// - Errors, status 2 each: a prefix without jsoncpp, a preload that is
//   missing or cannot be loaded, a prefix whose jsoncpp is another library.
// - A prefix and a build root whose paths hold a space.
// - Debian 11's jsoncpp 1.9.4, fetched by scripts/fetch_debian_jsoncpp.sh,
//   against the installed one, for real (skipped when it cannot be fetched).
#include <gtest/gtest.h>
#include <json/version.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

using ScriptRun = run_program::Result;

const std::string kVersion = JSONCPP_VERSION_STRING;
const std::string kThisBuild = "BUILT_A=" BUILD_DIR;
const std::string kThisBuildB = "BUILT_B=" BUILD_DIR;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The last line, without its line feed.
std::string lastLine(const std::string& text) {
  const std::string body = text.substr(0, text.find_last_not_of('\n') + 1);
  return body.substr(body.find_last_of('\n') + 1);
}

class CompareBuildsTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("compare_builds_");
    corpus_ = root_ + "corpus 'q' \"d\" $(touch pwned) `touch pwned`/";
    fs::create_directory(corpus_);
    // Only the two documents with a scalar at the top change.
    test_files::write(corpus_ + "i_lonely_string.json", "\"x\"");
    test_files::write(corpus_ + "n_trailing_comma.json", "[1,]");
    test_files::write(corpus_ + "y_array.json", "[1]");
    test_files::write(corpus_ + "y_lonely_number.json", "42");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A script, run from root_ with the given NAME=VALUE settings.
  ScriptRun script(const std::string& name, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment) {
    run_program::Options options;
    options.argv_ = {"bash", SOURCE_DIR "/scripts/" + name};
    options.argv_.insert(options.argv_.end(), args.begin(), args.end());
    options.workingDirectory_ = root_;
    for (const char* variable :
         {"PRELOAD_A", "PRELOAD_B", "BUILT_A", "BUILT_B", "BUILD_ROOT"})
      options.unset_.push_back(variable);
    options.set_ = environment;
    return run_program::run(options);
  }
  // compare_builds.sh, its build root in root_ unless the settings say.
  ScriptRun compare(const std::vector<std::string>& args,
                    std::vector<std::string> environment) {
    environment.insert(environment.begin(), "BUILD_ROOT=" + root_ + "builds");
    return script("compare_builds.sh", args, environment);
  }

  // What the shell would have made of the corpus name had it run it.
  bool shellRanTheName() const { return fs::exists(root_ + "pwned"); }

  std::string root_;
  std::string corpus_;
};

const std::string kNoCaseDiffers = "== suite_runner\nNo case differs\n";
// The summary of a comparison of one prefix with itself, no throughput.
const std::string kNothingDiffers =
    "summary: no change; not compared: ABI, throughput";

TEST_F(CompareBuildsTest, ListsExactlyWhatTheShimChanges) {
  if (std::string(SHIM_UNAVAILABLE) != "") GTEST_SKIP() << SHIM_UNAVAILABLE;
#ifdef STRICT_ROOT_SHIM
  const std::string baseline = "Baseline: jsoncpp " + kVersion +
                               ", 4 documents; this run: jsoncpp " + kVersion +
                               ", 4 documents\n";
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> parts;  // in this order
    std::string verdict;
  } rows[] = {
      {"strict root on B",
       {"PRELOAD_B=" STRICT_ROOT_SHIM},
       {"--no-throughput", "system", "system", corpus_},
       1,
       {"B (new): system, jsoncpp from ",
        " with LD_PRELOAD=" STRICT_ROOT_SHIM "\n",
        "== conformance_runner\n" + baseline +
            "\n"
            "i_lonely_string.json rfc8259: accepted -> rejected\n"
            "    default: accepted -> rejected\n"
            "    round trip: same -> not run\n"
            "    values: same -> not run\n"
            "y_lonely_number.json rfc8259: accepted -> rejected\n"
            "    default: accepted -> rejected\n"
            "    round trip: same -> not run\n"
            "    values: same -> not run\n"
            "    now deviates\n"
            "kind added: rejected: A valid JSON document must be either an array or an "
            "object value.\n"
            "\n"
            "2 document(s) changed, 0 added, 0 removed; 1 kind(s) added, 0 gone\n",
        "documents: A: 0 of 4 documents deviate; B: 1 of 4\n",
        "== verdicts\ndocuments: differ (2 changed, 0 added, 0 removed; 1 kind(s) "
        "added, 0 gone); 0 improvement(s), 2 regression(s): worse\n"
        "suite_runner cases: ", "observed behaviour: ", " observation(s) differ\n"},
       "summary: differs in documents, suite_runner cases"},
      {"strict root on A",
       {"PRELOAD_A=" STRICT_ROOT_SHIM},
       {"--no-throughput", "system", "system", corpus_},
       1,
       {"A (old): system, jsoncpp from ",
        " with LD_PRELOAD=" STRICT_ROOT_SHIM "\n",
        "y_lonely_number.json rfc8259: rejected -> accepted\n",
        "    no longer deviates\n",
        "documents: differ (2 changed, 0 added, 0 removed; 0 kind(s) added, 1 gone); "
        "2 improvement(s), 0 regression(s): better\n"},
       "summary: differs in documents"},
#ifdef NULL_NOT_NULL_SHIM
      {"a suite deviation on B",
       {"PRELOAD_B=" NULL_NOT_NULL_SHIM},
       {"--no-throughput", "system", "system", corpus_},
       1,
       {"== suite_runner\n"
        "ValueTest/null: OK -> FAILED\n"
        "  B:\n"
        "    suite/value_kind_cases.cpp(LINE): checkIs(null_, checks)\n"
        "      suite/value_fixture.cpp(LINE): check.isNull_ == value.isNull()\n"
        "        Expected: true\n"
        "        Actual  : false\n"
        "BuilderTest/settings: OK -> FAILED\n"
        "  B:\n"
        "    suite/builder_iterator_cases.cpp(LINE): true == rb.validate(&errs)\n",
        "\n2 case(s) differ\n",
        "suite_runner cases: A 57/57; B 55/57\n",
        "suite_runner cases: 2 case(s) differ; 0 improvement(s), 2 regression(s): "
        "worse\napi_runner cases: "},
       "summary: differs in suite_runner cases, api_runner cases, observed behaviour ("},
#endif
      {"no shim",
       {},
       {"--no-throughput", "system", "system", corpus_},
       0,
       {"== conformance_runner\n" + baseline + "No change from the baseline\n",
        kNoCaseDiffers,
        "documents: A: 0 of 4 documents deviate; B: the same 0\n"
        "suite_runner cases: 57/57 on both\napi_runner cases: ",
        " on both\n",
        "ABI: not compared (the same prefix)\nthroughput: not measured\n"},
       kNothingDiffers},
      {"--generate passed through",
       {},
       {"--no-throughput", "--generate", "40", "--seed=7", "--profile",
        "rfc8259", "system", "system"},
       0,
       {"Baseline: jsoncpp " + kVersion + ", 40 documents; this run: jsoncpp " +
            kVersion + ", 40 documents\nNo change from the baseline\n",
        " of 40 documents deviate; B: the same "},
       kNothingDiffers},
  };
  for (const auto& row : rows) {
    std::vector<std::string> environment = {kThisBuild, kThisBuildB};
    environment.insert(environment.end(), row.environment.begin(),
                       row.environment.end());
    const ScriptRun run = compare(row.args, environment);
    EXPECT_EQ(row.status, run.status_) << row.name << ": " << run.err_;
    size_t from = 0;
    for (const std::string& part : row.parts) {
      const size_t at = run.out_.find(part, from);
      EXPECT_NE(std::string::npos, at)
          << row.name << ": no\n" << part << "\nafter position " << from
          << " of\n" << run.out_;
      if (at != std::string::npos) from = at + part.size();
    }
    EXPECT_TRUE(contains(lastLine(run.out_), row.verdict))
        << row.name << ": " << lastLine(run.out_);
    EXPECT_EQ("", run.err_) << row.name;
  }
  EXPECT_FALSE(shellRanTheName());
#endif
}

TEST_F(CompareBuildsTest, ErrorsEndWithStatusTwo) {
  const std::string empty = root_ + "empty prefix";
  fs::create_directory(empty);
  const std::string emptyPath = fs::canonical(empty).string();
  const std::string notLoadable = root_ + "not_a_library.so";
  test_files::write(notLoadable, "not an ELF object");
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    std::string message;
  } rows[] = {
      {"one prefix", {"--no-throughput", "system"}, {}, "Usage: "},
      {"unknown option", {"--fast", "system", "system"}, {},
       "unknown option --fast"},
      {"prefix not a directory", {"--no-throughput", "system", corpus_ + "none"},
       {}, "is not a directory (nor \"system\")"},
      {"a run fails", {"--no-throughput", "system", "system", corpus_ + "none"},
       {}, "the run against system failed"},
      {"a prefix without jsoncpp", {"--no-throughput", empty, "system", corpus_},
       {"BUILT_B=" BUILD_DIR}, "no jsoncpp under " + emptyPath},
      {"a missing preload", {"--no-throughput", "system", "system", corpus_},
       {"PRELOAD_B=" + root_ + "none.so"},
       "the preload " + root_ + "none.so does not exist"},
      {"a preload that cannot be loaded",
       {"--no-throughput", "system", "system", corpus_},
       {"PRELOAD_A=" + notLoadable}, "cannot be loaded"},
      {"a report in a missing directory",
       {"--no-throughput", "--markdown", root_ + "none/report.md", "system", "system",
        corpus_},
       {}, "the directory of " + root_ + "none/report.md does not exist"},
      {"programs that load another jsoncpp",
       {"--no-throughput", empty, "system", corpus_},
       {kThisBuild},
       "conformance_runner loads "},
  };
  for (const auto& row : rows) {
    std::vector<std::string> environment = {kThisBuild, kThisBuildB};
    environment.insert(environment.end(), row.environment.begin(),
                       row.environment.end());
    if (std::string(row.name) == "a prefix without jsoncpp")
      environment = row.environment;  // A is to be built
    const ScriptRun run = compare(row.args, environment);
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_TRUE(contains(run.err_, row.message)) << row.name << ": " << run.err_;
  }
  EXPECT_FALSE(shellRanTheName());
}

// Two builds whose library_observer (a stand-in script: the programs are
// this build's, linked) observe differently: each observation that differs
// is listed A beside B, and the Markdown and JSON reports say the same.
TEST_F(CompareBuildsTest, ListsTheObservationsThatDiffer) {
  const std::string outputs[] = {"width: 4\nnan: null\nsame: 1\n",
                                 "width: 8\nsame: 1\ninf: 1e9999\n"};
  std::string builds[2];
  for (int side = 0; side < 2; ++side) {
    builds[side] = root_ + (side == 0 ? "build a/" : "build b/");
    for (const char* program : {"conformance/conformance_runner",
                                "suite_runner/suite_runner", "api_runner/api_runner"}) {
      fs::create_directories(fs::path(builds[side] + program).parent_path());
      fs::create_symlink(std::string(BUILD_DIR "/") + program, builds[side] + program);
    }
    fs::create_directories(builds[side] + "observer");
    const std::string observer = builds[side] + "observer/library_observer";
    test_files::write(observer, "#!/bin/sh\nprintf '" + outputs[side] + "'\n");
    fs::permissions(observer, fs::perms::owner_all);
  }
  const ScriptRun run = compare(
      {"--no-throughput", "--markdown", root_ + "report.md", "--json=" + root_ + "report.json",
       "system", "system", corpus_},
      {"BUILT_A=" + builds[0], "BUILT_B=" + builds[1]});
  EXPECT_EQ(1, run.status_) << run.err_;
  const std::string changes =
      "width: 4 -> 8\nnan: null -> (none)\ninf: (none) -> 1e9999\n";
  EXPECT_TRUE(contains(run.out_, "== observed behaviour\n" + changes +
                                     "\n3 observation(s) differ\n"))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "\nobserved behaviour: A: 3 observation(s); B: 3\n"))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "\nobserved behaviour: 3 observation(s) differ\n"))
      << run.out_;
  EXPECT_EQ("summary: differs in observed behaviour (0 improvement(s), 0 regression(s)); "
            "not compared: ABI, throughput",
            lastLine(run.out_));
  const std::string markdown = test_files::read(root_ + "report.md");
  EXPECT_TRUE(contains(markdown, "- `width: 4 -> 8`\n")) << markdown;
  EXPECT_TRUE(contains(markdown, "| observed behaviour | A: 3 observation(s); B: 3 | "
                                 "3 observation(s) differ |\n"))
      << markdown;
  const std::string json = test_files::read(root_ + "report.json");
  EXPECT_TRUE(contains(json, "\"inf: (none) -> 1e9999\"")) << json;
  EXPECT_TRUE(contains(json, "\"outcome\": \"differs\"")) << json;
  EXPECT_FALSE(shellRanTheName());
}

// Paths are data: a prefix and a build root holding a space. The library
// found through LD_LIBRARY_PATH, a copy of the installed one in the prefix,
// is what ldd names for the case runners, on both sides.
TEST_F(CompareBuildsTest, TakesPathsWithASpace) {
  const std::string prefix = root_ + "prefix with space";
  fs::create_directories(prefix + "/lib");
  const fs::path installed =
      fs::path(JSONCPP_CONFIG_FILE).parent_path().parent_path().parent_path();
  for (const auto& entry : fs::directory_iterator(installed))
    if (entry.path().filename().string().rfind("libjsoncpp.so", 0) == 0)
      fs::copy(entry.path(), prefix + "/lib/" + entry.path().filename().string(),
               fs::copy_options::copy_symlinks);
  const ScriptRun run =
      compare({"--no-throughput", prefix, "system", corpus_},
              {kThisBuild, kThisBuildB, "LD_LIBRARY_PATH=" + prefix + "/lib",
               "BUILD_ROOT=" + root_ + "build root"});
  EXPECT_TRUE(contains(run.out_, "A (old): prefix with space, jsoncpp from "
                                 "prefix with space/lib/libjsoncpp.so."))
      << run.out_;
  // LD_LIBRARY_PATH makes B's programs load the prefix's copy too: two
  // prefixes, one library file, whose ABI comparison is refused.
  EXPECT_EQ(2, run.status_) << run.err_;
  EXPECT_TRUE(contains(run.err_, "prefix with space/lib/libjsoncpp.so.")) << run.err_;
  EXPECT_TRUE(contains(run.err_, " are the same file: nothing to compare")) << run.err_;
  EXPECT_TRUE(fs::exists(root_ + "build root/results/a.json"));
}

// One operation made twice as slow on B by a shim of our own: beyond
// --fail-slower, the comparison's change alone gives status 1.
TEST_F(CompareBuildsTest, FailsWhenSlowerBeyondTheGate) {
#ifndef SLOWING_SHIM
  GTEST_SKIP() << "no library_benchmark or no preloading";
#else
  const ScriptRun run = compare(
      {"--rounds", "10", "--fail-slower", "50",
       "--benchmark-option=--benchmark_filter=^compare/string-heavy$",
       "--benchmark-option=--benchmark_min_time=0.04",
       "--benchmark-option=--scale=0.02", "system", "system", corpus_},
      {kThisBuild, kThisBuildB, "PRELOAD_B=" SLOWING_SHIM});
  EXPECT_EQ(1, run.status_) << run.err_;
  EXPECT_TRUE(contains(run.out_, "  comparing string-heavy with ==: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "\nthroughput: 1 significantly slower, 0 significantly "
                                 "faster; 0 improvement(s), 1 regression(s): worse\n"))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "Throughput chart: ")) << run.out_;
  EXPECT_TRUE(contains(lastLine(run.out_), "summary: differs in throughput ("))
      << lastLine(run.out_);
#endif
}

// No build given: the script builds one (once, both sides being the same
// installation) in a build directory of its own. A prefix whose package
// configuration leads to the system's library is refused after its build.
TEST_F(CompareBuildsTest, BuildsThePrograms) {
  const std::string buildRoot = BUILD_ROOT;
  fs::remove_all(buildRoot + "/b");  // from an earlier run
  const std::string elsewhere = root_ + "prefix/";
  fs::create_directories(elsewhere + "lib/cmake/jsoncpp");
  test_files::write(elsewhere + "lib/cmake/jsoncpp/jsoncppConfig.cmake",
                    "include(\"" JSONCPP_CONFIG_FILE "\")\n");
  ScriptRun run = compare({"--no-throughput", elsewhere, "system", corpus_},
                          {"BUILD_ROOT=" + buildRoot});
  EXPECT_EQ(2, run.status_) << run.err_;
  EXPECT_TRUE(contains(run.err_, "not the jsoncpp under " +
                                    fs::canonical(elsewhere).string()))
      << run.err_;

  run = compare({"--no-throughput", "system", "system", corpus_},
                {"BUILD_ROOT=" + buildRoot});
  EXPECT_EQ(0, run.status_) << run.err_;
  EXPECT_TRUE(contains(run.out_, kNoCaseDiffers)) << run.out_;
  EXPECT_EQ(kNothingDiffers, lastLine(run.out_));
  EXPECT_TRUE(contains(run.err_, "  jsoncpp " + kVersion + " from ")) << run.err_;
  EXPECT_TRUE(fs::exists(buildRoot + "/a/conformance/conformance_runner"));
  EXPECT_TRUE(fs::exists(buildRoot + "/a/suite_runner/suite_runner"));
  EXPECT_FALSE(fs::exists(buildRoot + "/b"));
  EXPECT_FALSE(shellRanTheName());
}

// Debian 11's 1.9.4 (A, the old) against the installed library (B): both
// sides built against their own, the suite run on both, a throughput smoke.
TEST_F(CompareBuildsTest, ComparesTheReleaseBefore) {
  const std::string buildRoot = OLD_RELEASE_BUILD_ROOT;
  const std::string prefix = buildRoot + "/jsoncpp-1.9.4";
  fs::create_directories(buildRoot);
  fs::remove_all(prefix);  // the script unpacks into an empty prefix only
  const ScriptRun fetched =
      script("fetch_debian_jsoncpp.sh", {"bullseye", prefix}, {});
  if (fetched.status_ != 0)
    GTEST_SKIP() << "jsoncpp 1.9.4 cannot be fetched: " << fetched.err_;

  const ScriptRun run =
      compare({"--rounds", "2", "--benchmark-option=--scale=0.01",
               "--benchmark-option=--benchmark_min_time=0.001", prefix,
               "system"},
              {"BUILD_ROOT=" + buildRoot});
  ASSERT_LE(run.status_, 1) << run.err_;
  const std::string lib = fs::canonical(prefix).string() + "/lib/";
  EXPECT_TRUE(contains(run.out_, "A (old): " + fs::canonical(prefix).string() +
                                    ", jsoncpp from "))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "libjsoncpp.so.1.9.4\n")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "Baseline: jsoncpp 1.9.4, ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "this run: jsoncpp " + kVersion)) << run.out_;
  EXPECT_TRUE(contains(run.out_, "== suite_runner\n")) << run.out_;

  EXPECT_TRUE(contains(run.out_, "== api_runner\n")) << run.out_;
  // The console shows the significant changes only; the report all.
  EXPECT_TRUE(contains(test_files::read(buildRoot + "/throughput.txt"),
                       "reading deep with CharReader (rfc8259): "));
  EXPECT_TRUE(fs::exists(buildRoot + "/throughput.svg"));
  // 1.9.4's soname is libjsoncpp.so.24, 1.9.5's libjsoncpp.so.25.
  EXPECT_TRUE(contains(run.out_, "\nABI: soname changed (libjsoncpp.so.24 -> "
                                 "libjsoncpp.so.25): dependants must be rebuilt"))
      << run.out_;
  EXPECT_TRUE(contains(run.out_, "\ndocuments: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "\nsuite_runner cases: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "\napi_runner cases: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "\nobserved behaviour: ")) << run.out_;
  EXPECT_TRUE(contains(run.out_, "Throughput report: " + buildRoot +
                                    "/throughput.txt\n"))
      << run.out_;
  EXPECT_TRUE(fs::exists(buildRoot + "/throughput.txt"));
  EXPECT_EQ(1, run.status_) << run.out_;
  EXPECT_TRUE(contains(lastLine(run.out_), "summary: differs in ")) << run.out_;
  EXPECT_TRUE(contains(lastLine(run.out_), "ABI")) << run.out_;
}

} // namespace
