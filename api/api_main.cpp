/*
 * Builds one runner, fills it with cases, and settles its own options before the runner sees the
 * command line. Registration has to come first, because the names in a --known file are checked
 * against the cases already registered. What is left of the arguments, program name included, then
 * goes to the runner, whose result becomes the exit status.
 */
#include "api_main.h"

#include "api_groups.h"
#include "known_failures.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

void registerApiCases(JsonTest::Runner& runner) {
  // The order of these calls, and of the registrations inside each, is the
  // order in which cases are listed, run and reported.
  registerPathCases(runner);
  registerStyledWriterCases(runner);
  registerFastWriterCases(runner);
  registerCommentCases(runner);
  registerValueEditCases(runner);
  registerIteratorCases(runner);
  registerStreamCases(runner);
  registerQuotingCases(runner);
  registerReaderSettingCases(runner);
  registerWriterSettingCases(runner);
  registerOldReaderCases(runner);
  registerExceptionCases(runner);
  registerVersionCases(runner);
}

namespace {

void printUsage(const char* appName) {
  JsonTest::Runner::printUsage(appName);
  std::printf(
      "--known FILE: the cases expected to fail, one name a line with a\n"
      "              note after '#'. They are marked (known) and the exit\n"
      "              status is 0 when only they fail; a known case that\n"
      "              passes is marked (known to fail, passed) and makes it 1.\n"
      "--help: print this text and exit.\n");
}

std::vector<std::string> caseNames(const JsonTest::Runner& runner) {
  std::vector<std::string> names;
  for (unsigned int index = 0; index < runner.testCount(); ++index)
    names.push_back(runner.testNameAt(index));
  return names;
}

// Takes --known FILE and --help out of the command line; the rest goes to
// the runner. -1 to go on, else the exit status.
int takeOwnOptions(std::vector<const char*>& args, JsonTest::Runner& runner) {
  std::vector<const char*> rest;
  const char* knownPath = nullptr;
  for (std::size_t index = 0; index < args.size(); ++index) {
    const std::string arg = args[index];
    // Options count only from index 1, as index 0 is the program name. --help returns at once,
    // before any --known file is opened.
    if (index > 0 && arg == "--help") {
      printUsage(args[0]);
      return 0;
    }
    if (index == 0 || arg != "--known") {
      rest.push_back(args[index]);
    } else if (index + 1 == args.size() || knownPath != nullptr) {
      std::fprintf(stderr, "%s: --known takes one FILE, given once\n", args[0]);
      return 2;
    } else {
      // The increment uses up FILE, so the loop never tests it as an option: in "--known --help"
      // the second word is the path.
      knownPath = args[++index];
    }
  }
  args = rest;
  if (knownPath == nullptr)
    return -1;
  std::set<std::string> names;
  std::string error;
  if (!api::readKnownFailures(knownPath, caseNames(runner), names, error)) {
    std::fprintf(stderr, "%s: --known %s\n", args[0], error.c_str());
    return 2;
  }
  runner.setKnownFailures(std::move(names));
  return -1;
}

} // namespace

int api_main(int argc, const char* argv[]) {
  JsonTest::Runner runner;
  registerApiCases(runner);
  std::vector<const char*> args(argv, argv + argc);
  // argc may be 0, and takeOwnOptions reads args[0] for its messages, so a name must be there.
  if (args.empty())
    args.push_back("api_runner");
  const int status = takeOwnOptions(args, runner);
  // 0 also ends the run, after --help; only -1 goes on.
  if (status >= 0)
    return status;
  return runner.runCommandLine(static_cast<int>(args.size()), args.data());
}
