// Each case file registers its cases, in the suite's fixed order, through one
// of these functions; test_main calls them in that order.
#ifndef SUITE_CASE_GROUPS_H_INCLUDED
#define SUITE_CASE_GROUPS_H_INCLUDED

#include <jsontest.h>

void registerValueKindCases(JsonTest::Runner& runner);       // 1 to 8
void registerValueNumberCases(JsonTest::Runner& runner);     // 9 and 10
void registerValueCompareCases(JsonTest::Runner& runner);    // 11 to 21
void registerValueContentCases(JsonTest::Runner& runner);    // 22 to 27
void registerWriterReaderCases(JsonTest::Runner& runner);    // 28 to 35
void registerCharReaderCases(JsonTest::Runner& runner);      // 36 to 51
void registerBuilderIteratorCases(JsonTest::Runner& runner); // 52 to 57

#endif // SUITE_CASE_GROUPS_H_INCLUDED
