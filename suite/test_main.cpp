#include "test_main.h"

#include "case_groups.h"

const float kfint32max = static_cast<float>(Json::Value::maxInt);
const float kfuint32max = static_cast<float>(Json::Value::maxUInt);

void registerSuiteCases(JsonTest::Runner& runner) {
  // The order of these calls, and of the registrations inside each, is the
  // order in which cases are listed, run and reported.
  registerValueKindCases(runner);
  registerValueNumberCases(runner);
  registerValueCompareCases(runner);
  registerValueContentCases(runner);
  registerWriterReaderCases(runner);
  registerCharReaderCases(runner);
  registerBuilderIteratorCases(runner);
}

int test_main(int argc, const char* argv[]) {
  JsonTest::Runner runner;
  registerSuiteCases(runner);
  return runner.runCommandLine(argc, argv);
}
