// Comments: setting and reading them on a value, readers that collect them
// (or are told not to), and writers that print them before a value, on its
// line and after it, or leave them out.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <sstream>
#include <string>

// 1.9.4 marks Reader and the styled writers deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

const char kCommented[] = "// before\n"
                          "{\n"
                          "  \"a\" : 1, // on a's line\n"
                          "  /* before b */\n"
                          "  \"b\" : [ 2 ]\n"
                          "}\n"
                          "// after\n";

std::string placements(const Json::Value& value) {
  std::string text;
  const Json::CommentPlacement all[] = {
      Json::commentBefore, Json::commentAfterOnSameLine, Json::commentAfter};
  for (Json::CommentPlacement placement : all)
    text += (value.hasComment(placement) ? "[" + value.getComment(placement) + "]"
                                         : std::string("-"));
  return text;
}

// The comments of the root and of its members "a" and "b".
std::string commentsOf(const Json::Value& root) {
  return "root " + placements(root) + " a " + placements(root["a"]) + " b " +
         placements(root["b"]);
}

} // namespace

CASE_FIXTURE(CommentTest, setHasGet) {
  Json::Value value(1);
  CHECK_STRING_EQUAL("---", placements(value));
  value.setComment(std::string("// one\n"), Json::commentBefore);
  value.setComment(std::string("/* two */"), Json::commentAfterOnSameLine);
  CHECK_STRING_EQUAL("[// one][/* two */]-", placements(value));
  value.setComment(std::string("// three"), Json::commentAfter);
  value.setComment(std::string("// replaced"), Json::commentBefore);
  CHECK_STRING_EQUAL("[// replaced][/* two */][// three]", placements(value));
  // Copies carry the comments along; the payload setters do not.
  const Json::Value copy(value);
  CHECK_STRING_EQUAL(placements(value), placements(copy));
  Json::Value assigned;
  assigned.copy(value);
  CHECK_STRING_EQUAL(placements(value), placements(assigned));
  CHECK_EQUAL(Json::Value(1), assigned);
}

CASE_FIXTURE(CommentTest, commentMustStartWithSlash) {
  Json::Value value;
  std::string message = "no exception";
  try {
    value.setComment(std::string("# not a comment"), Json::commentBefore);
  } catch (const Json::LogicError& e) {
    message = e.what();
  }
  CHECK_STRING_EQUAL("in Json::Value::setComment(): Comments must start with /",
                     message);
}

CASE_FIXTURE(CommentTest, readersCollectComments) {
  const std::string expected = "root [// before]-[// after] a -[// on a's line]- "
                               "b [/* before b */]--";
  Json::Reader reader;
  Json::Value old;
  CHECK_EQUAL(true, reader.parse(kCommented, old, true));
  CHECK_STRING_EQUAL(expected, commentsOf(old));
  Json::Value dropped;
  CHECK_EQUAL(true, reader.parse(kCommented, dropped, false));
  CHECK_STRING_EQUAL("root --- a --- b ---", commentsOf(dropped));

  Json::CharReaderBuilder builder;
  std::istringstream in(kCommented);
  Json::Value collected;
  std::string errors;
  CHECK_EQUAL(true, Json::parseFromStream(builder, in, &collected, &errors));
  CHECK_STRING_EQUAL(expected, commentsOf(collected));
  builder["collectComments"] = false;
  std::istringstream again(kCommented);
  Json::Value notCollected;
  CHECK_EQUAL(true,
              Json::parseFromStream(builder, again, &notCollected, &errors));
  CHECK_STRING_EQUAL("root --- a --- b ---", commentsOf(notCollected));
}

CASE_FIXTURE(CommentTest, writersPrintComments) {
  const Json::Value root = api::fromJson(kCommented);
  // StyledWriter opens a comment before the root with a line feed and
  // ends the one after it with another.
  const std::string styled = "\n// before\n"
                             "{\n"
                             "   \"a\" : 1, // on a's line\n"
                             "   /* before b */\n"
                             "   \"b\" : [ 2 ]\n"
                             "}\n"
                             "// after\n\n";
  CHECK_STRING_EQUAL(styled, Json::StyledWriter().write(root));
  std::ostringstream out;
  Json::StyledStreamWriter("   ").write(out, root);
  CHECK_STRING_EQUAL("// before\n"
                     "{\n"
                     "   \"a\" : 1, // on a's line\n"
                     "   /* before b */\n"
                     "   \"b\" : [ 2 ]\n"
                     "}\n"
                     "// after\n",
                     out.str());

  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  // With every comment written, every array is written on several lines.
  CHECK_STRING_EQUAL("// before\n"
                     "{\n"
                     "   \"a\" : 1, // on a's line\n"
                     "   /* before b */\n"
                     "   \"b\" : \n"
                     "   [\n"
                     "      2\n"
                     "   ]\n"
                     "}\n"
                     "// after",
                     Json::writeString(builder, root));
  builder["commentStyle"] = "None";
  CHECK_STRING_EQUAL("{\n   \"a\" : 1,\n   \"b\" : [ 2 ]\n}",
                     Json::writeString(builder, root));
}

// A comment on an array element forces the array onto several lines, also
// when the writer leaves comments out.
CASE_FIXTURE(CommentTest, commentedElementBreaksArray) {
  Json::Value array = api::fromJson("[1, 2]");
  array[1].setComment(std::string("// two"), Json::commentAfterOnSameLine);
  CHECK_STRING_EQUAL("[\n   1,\n   2 // two\n]\n",
                     Json::StyledWriter().write(array));
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "   ";
  CHECK_STRING_EQUAL("[\n   1,\n   2 // two\n]",
                     Json::writeString(builder, array));
  builder["commentStyle"] = "None";
  CHECK_STRING_EQUAL("[\n   1,\n   2\n]", Json::writeString(builder, array));
  CHECK_STRING_EQUAL("[ 1, 2, 3 ]",
                     Json::writeString(builder, api::fromJson("[1, 2, 3]")));
}

void registerCommentCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, CommentTest, setHasGet);
  REGISTER_CASE(runner, CommentTest, commentMustStartWithSlash);
  REGISTER_CASE(runner, CommentTest, readersCollectComments);
  REGISTER_CASE(runner, CommentTest, writersPrintComments);
  REGISTER_CASE(runner, CommentTest, commentedElementBreaksArray);
}
