// Fixtures without members: each groups the cases of one area of the library.
#ifndef SUITE_FIXTURES_H_INCLUDED
#define SUITE_FIXTURES_H_INCLUDED

#include <jsontest.h>

class WriterTest : public JsonTest::TestCase {};
class StreamWriterTest : public JsonTest::TestCase {};
class ReaderTest : public JsonTest::TestCase {};
class CharReaderTest : public JsonTest::TestCase {};
class CharReaderStrictModeTest : public JsonTest::TestCase {};
class CharReaderFailIfExtraTest : public JsonTest::TestCase {};
class CharReaderAllowDropNullTest : public JsonTest::TestCase {};
class CharReaderAllowSingleQuotesTest : public JsonTest::TestCase {};
class CharReaderAllowZeroesTest : public JsonTest::TestCase {};
class CharReaderAllowSpecialFloatsTest : public JsonTest::TestCase {};
class BuilderTest : public JsonTest::TestCase {};
class IteratorTest : public JsonTest::TestCase {};
class RValueTest : public JsonTest::TestCase {};

// Around the cases that call the classic Reader and FastWriter on purpose:
// jsoncpp 1.9.4 marks them deprecated. Each stands on a line of its own
// where the cases' lines do not move.
#define SUITE_DEPRECATED_CALLS_BEGIN                                           \
  _Pragma("GCC diagnostic push")                                               \
      _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
#define SUITE_DEPRECATED_CALLS_END _Pragma("GCC diagnostic pop")

#endif // SUITE_FIXTURES_H_INCLUDED
