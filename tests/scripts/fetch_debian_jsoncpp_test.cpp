// scripts/fetch_debian_jsoncpp.sh --from-debs, without the network: a
// package built here from the installed jsoncpp's own files (Debian 12's
// CMake configuration, with its branch for a /usr reached through a link)
// unpacks; one whose configuration leads a build to the system's library
// is refused and leaves nothing behind; so is a PREFIX that holds files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scripts/script_run.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using script_run::contains;

// The installed configuration's place below /usr, empty when it is not
// below /usr.
std::string configBelowUsr() {
  const std::string dir = fs::canonical(JSONCPP_CONFIG_DIR).string();
  return dir.rfind("/usr/", 0) == 0 ? dir.substr(5) : "";
}

// Replaces every `from` in the file at path with `to`.
void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = test_files::read(path);
  ASSERT_TRUE(contains(text, from)) << path << " holds no " << from;
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  test_files::write(path, text);
}

class FetchDebianJsoncppTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = test_files::freshDirectory("fetch_debian_");
    prefix_ = root_ + "prefix with space";
  }
  void TearDown() override { fs::remove_all(root_); }

  // A libjsoncpp-dev package in root_/debs of the installed configuration
  // and library, the configuration's files then edited by edit.
  void package(const std::string& config,
               void (*edit)(const std::string& configDir) = nullptr) {
    const std::string tree = root_ + "tree/";
    const std::string configDir = tree + "usr/" + config;
    const fs::path libDir = fs::path(configDir).parent_path().parent_path();
    fs::create_directories(tree + "DEBIAN");
    fs::create_directories(tree + "usr/include/jsoncpp");
    fs::create_directories(configDir);
    for (const auto& entry : fs::directory_iterator(JSONCPP_CONFIG_DIR))
      fs::copy(entry.path(), configDir);
    for (const auto& entry :
         fs::directory_iterator(fs::path(JSONCPP_CONFIG_DIR).parent_path().parent_path()))
      if (entry.path().filename().string().rfind("libjsoncpp.so", 0) == 0)
        fs::copy(entry.path(), libDir / entry.path().filename(),
                 fs::copy_options::copy_symlinks);
    test_files::write(tree + "DEBIAN/control",
                      "Package: libjsoncpp-dev\nVersion: 1.9.5-0fixture\n"
                      "Architecture: all\nMaintainer: Tests <tests@localhost>\n"
                      "Description: the installed jsoncpp, packaged again\n");
    if (edit != nullptr) edit(configDir);
    fs::create_directories(root_ + "debs");
    run_program::Options options;
    options.argv_ = {"dpkg-deb", "--root-owner-group", "-b", tree,
                     root_ + "debs/libjsoncpp-dev.deb"};
    const run_program::Result built = run_program::run(options);
    ASSERT_EQ(0, built.status_) << built.err_;
  }
  // PREFIX as given: prefix_, or a path relative to root_ (the working
  // directory), as CI gives it.
  run_program::Result fetch(const std::string& prefix = std::string()) {
    return script_run::run("fetch_debian_jsoncpp.sh",
                           {"--from-debs", root_ + "debs", prefix.empty() ? prefix_ : prefix},
                           {}, root_);
  }
  // What root_ holds besides the package's files.
  std::vector<std::string> left() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      const std::string name = entry.path().filename().string();
      if (name != "debs" && name != "tree") names.push_back(name);
    }
    return names;
  }

  std::string root_;
  std::string prefix_;
};

TEST_F(FetchDebianJsoncppTest, UnpacksTheInstalledConfiguration) {
  const std::string config = configBelowUsr();
  if (config.empty()) GTEST_SKIP() << "the jsoncpp built against is not below /usr";
  package(config);
  const run_program::Result run = fetch();
  ASSERT_EQ(0, run.status_) << run.err_;
  EXPECT_EQ("jsoncpp 1.9.5-0fixture unpacked into " + prefix_ + "\n", run.out_);
  EXPECT_TRUE(fs::exists(prefix_ + "/" + config + "/jsoncppConfig.cmake"));
  EXPECT_EQ(std::vector<std::string>{"prefix with space"}, left());
}

TEST_F(FetchDebianJsoncppTest, UnpacksIntoARelativePrefix) {
  const std::string config = configBelowUsr();
  if (config.empty()) GTEST_SKIP() << "the jsoncpp built against is not below /usr";
  package(config);
  const run_program::Result run = fetch("relative dir/prefix");
  ASSERT_EQ(0, run.status_) << run.err_;
  EXPECT_TRUE(fs::exists(root_ + "relative dir/prefix/" + config + "/jsoncppConfig.cmake"));
}

// Each a configuration that would send a build to the system's files.
TEST_F(FetchDebianJsoncppTest, RefusesAConfigurationLeadingOutside) {
  const std::string config = configBelowUsr();
  if (config.empty()) GTEST_SKIP() << "the jsoncpp built against is not below /usr";
  const struct {
    const char* name;
    void (*edit)(const std::string& configDir);
    std::string message;
  } rows[] = {
      {"the library at /usr",
       [](const std::string& dir) {
         replaceIn(dir + "/jsoncpp-targets-none.cmake", "${_IMPORT_PREFIX}/lib/",
                   "/usr/lib/");
       },
       "the package configuration names /usr/lib/"},
      {"the headers at /usr",
       [](const std::string& dir) {
         replaceIn(dir + "/jsoncpp-targets.cmake", "${_IMPORT_PREFIX}/include/",
                   "/usr/include/");
       },
       "the package configuration names /usr/include/jsoncpp, outside the prefix"},
      {"an import prefix of /usr, unquoted",
       [](const std::string& dir) {
         replaceIn(dir + "/jsoncpp-targets.cmake", "if(_IMPORT_PREFIX STREQUAL \"/\")",
                   "set(_IMPORT_PREFIX /usr)\nif(_IMPORT_PREFIX STREQUAL \"/\")");
       },
       "the package configuration names /usr/"},
  };
  for (const auto& row : rows) {
    fs::remove_all(root_ + "tree");
    package(config, row.edit);
    const run_program::Result run = fetch();
    EXPECT_EQ(2, run.status_) << row.name;
    EXPECT_TRUE(contains(run.err_, row.message)) << row.name << ": " << run.err_;
    EXPECT_TRUE(left().empty()) << row.name << ": " << left().front();
  }
}

TEST_F(FetchDebianJsoncppTest, RefusesAPrefixThatHoldsFiles) {
  const std::string config = configBelowUsr();
  if (config.empty()) GTEST_SKIP() << "the jsoncpp built against is not below /usr";
  package(config);
  fs::create_directory(prefix_);
  test_files::write(prefix_ + "/kept.txt", "mine");
  const run_program::Result run = fetch();
  EXPECT_EQ(2, run.status_);
  EXPECT_TRUE(contains(run.err_, prefix_ + " is not empty")) << run.err_;
  EXPECT_EQ(std::vector<std::string>{"kept.txt"},
            std::vector<std::string>{fs::directory_iterator(prefix_)->path().filename()});
  EXPECT_EQ(std::vector<std::string>{"prefix with space"}, left());
}

} // namespace
