#include "api_main.h"

#include "api_groups.h"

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

int api_main(int argc, const char* argv[]) {
  JsonTest::Runner runner;
  registerApiCases(runner);
  return runner.runCommandLine(argc, argv);
}
