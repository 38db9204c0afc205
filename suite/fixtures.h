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

#endif // SUITE_FIXTURES_H_INCLUDED
