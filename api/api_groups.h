// Each family of the library's public functions registers its cases through
// one of these functions; api_main calls them in this order.
#ifndef API_GROUPS_H_INCLUDED
#define API_GROUPS_H_INCLUDED

#include <jsontest.h>

void registerPathCases(JsonTest::Runner& runner);
void registerStyledWriterCases(JsonTest::Runner& runner);
void registerFastWriterCases(JsonTest::Runner& runner);
void registerCommentCases(JsonTest::Runner& runner);
void registerValueEditCases(JsonTest::Runner& runner);
void registerIteratorCases(JsonTest::Runner& runner);
void registerStreamCases(JsonTest::Runner& runner);
void registerQuotingCases(JsonTest::Runner& runner);
void registerReaderSettingCases(JsonTest::Runner& runner);
void registerWriterSettingCases(JsonTest::Runner& runner);
void registerOldReaderCases(JsonTest::Runner& runner);
void registerExceptionCases(JsonTest::Runner& runner);
void registerVersionCases(JsonTest::Runner& runner);

#endif // API_GROUPS_H_INCLUDED
