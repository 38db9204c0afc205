// Fixtures without members: each groups the cases of one family of the
// library's public functions.
#ifndef API_FIXTURES_H_INCLUDED
#define API_FIXTURES_H_INCLUDED

#include <jsontest.h>

class PathTest : public JsonTest::TestCase {};
class StyledWriterTest : public JsonTest::TestCase {};
class FastWriterTest : public JsonTest::TestCase {};
class CommentTest : public JsonTest::TestCase {};
class ValueEditTest : public JsonTest::TestCase {};
class IteratorApiTest : public JsonTest::TestCase {};
class StreamTest : public JsonTest::TestCase {};
class QuotingTest : public JsonTest::TestCase {};
class ReaderSettingTest : public JsonTest::TestCase {};
class WriterSettingTest : public JsonTest::TestCase {};
class OldReaderTest : public JsonTest::TestCase {};
class ExceptionTest : public JsonTest::TestCase {};
class VersionTest : public JsonTest::TestCase {};

#endif // API_FIXTURES_H_INCLUDED
