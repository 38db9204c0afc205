// Reading from and writing to standard streams: parseFromStream,
// operator>>, operator<< and Reader::parse on an istream.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <sstream>
#include <stdexcept>
#include <string>

// 1.9.4 marks Reader deprecated.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

CASE_FIXTURE(StreamTest, parseFromStream) {
  Json::CharReaderBuilder builder;
  std::istringstream good(" {\"a\": [1, 2]} ");
  Json::Value root;
  // The marker text proves that a successful parse clears errors instead of leaving it alone.
  std::string errors = "untouched";
  CHECK_EQUAL(true, Json::parseFromStream(builder, good, &root, &errors));
  CHECK_STRING_EQUAL(R"({"a":[1,2]})", api::compact(root));
  CHECK_STRING_EQUAL("", errors);
  std::istringstream bad("{\"a\" 1}");
  CHECK_EQUAL(false, Json::parseFromStream(builder, bad, &root, &errors));
  CHECK_STRING_EQUAL("* Line 1, Column 6\n  Missing ':' after object member "
                     "name\n",
                     errors);
  // Without a place for the messages, the outcome is still reported.
  std::istringstream again("[");
  CHECK_EQUAL(false, Json::parseFromStream(builder, again, &root, nullptr));
}

CASE_FIXTURE(StreamTest, extractionOperator) {
  std::istringstream in("// kept\n{\"n\": 1.5}");
  // The subscript below turns this null into an object with the member dir, and the parse fills
  // that member through the returned reference, leaving root as its parent.
  Json::Value root;
  in >> root["dir"];
  CHECK_STRING_EQUAL(R"({"dir":{"n":1.5}})", api::compact(root));
  CHECK_STRING_EQUAL("// kept", root["dir"].getComment(Json::commentBefore));
  std::istringstream bad("[1,");
  // Stays as it is if nothing is thrown, so a missing exception fails the comparison below.
  std::string message = "no exception";
  try {
    Json::Value value;
    bad >> value;
  } catch (const Json::RuntimeError& e) {
    message = e.what();
  }
  CHECK_STRING_EQUAL("* Line 1, Column 4\n  Syntax error: value, object or "
                     "array expected.\n",
                     message);
}

CASE_FIXTURE(StreamTest, insertionOperator) {
  std::ostringstream out;
  // The output ends without a newline, so the bar follows the closing brace directly; the value
  // after it shows that the operator can be chained.
  out << api::fromJson(R"({"a": [1, {"b": null}], "c": "d"})") << '|'
      << Json::Value(3);
  CHECK_STRING_EQUAL("{\n\t\"a\" : \n\t[\n\t\t1,\n\t\t{\n\t\t\t\"b\" : null\n"
                     "\t\t}\n\t],\n\t\"c\" : \"d\"\n}|3",
                     out.str());
}

CASE_FIXTURE(StreamTest, readerParsesIstream) {
  Json::Reader reader;
  std::istringstream in("[true, \"s\"]");
  Json::Value root;
  CHECK_EQUAL(true, reader.parse(in, root));
  CHECK_STRING_EQUAL(R"([true,"s"])", api::compact(root));
  std::istringstream bad("[true");
  CHECK_EQUAL(false, reader.parse(bad, root));
  CHECK_STRING_EQUAL("* Line 1, Column 6\n  Missing ',' or ']' in array "
                     "declaration\n",
                     reader.getFormattedErrorMessages());
}

namespace {

// A writer that throws while writing, and counts its own destruction.
class ThrowingWriter : public Json::StreamWriter {
public:
  // Keeps a reference to the caller's counter, which must outlive the writer, since the destructor
  // still writes to it.
  explicit ThrowingWriter(int& destroyed) : destroyed_(destroyed) {}
  ~ThrowingWriter() override { ++destroyed_; }
  // Some output goes out before the throw, so the failure comes in the middle of writing and not
  // before it starts. No path reaches a return.
  int write(const Json::Value&, Json::OStream* sout) override {
    *sout << "partial";
    throw std::runtime_error("write failed");
  }

private:
  int& destroyed_;
};

class ThrowingFactory : public Json::StreamWriter::Factory {
public:
  explicit ThrowingFactory(int& destroyed) : destroyed_(destroyed) {}
  // The caller owns the returned writer and has to delete it; writeString holds it in a unique
  // pointer, which is what the case below relies on.
  Json::StreamWriter* newStreamWriter() const override {
    return new ThrowingWriter(destroyed_);
  }

private:
  int& destroyed_;
};

} // namespace

// writeString hands a writer's exception on and still releases the writer.
CASE_FIXTURE(StreamTest, writeStringReleasesWriterOnThrow) {
  // Declared before the factory, which holds a reference to it. The count lives outside the writer
  // because the writer is gone by the time of the check.
  int destroyed = 0;
  const ThrowingFactory factory(destroyed);
  std::string message = "no exception";
  try {
    Json::writeString(factory, Json::Value(1));
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  CHECK_STRING_EQUAL("write failed", message);
  // Exactly one: 0 would mean a leaked writer, 2 a double delete.
  CHECK_EQUAL(1, destroyed);
}

void registerStreamCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, StreamTest, parseFromStream);
  REGISTER_CASE(runner, StreamTest, extractionOperator);
  REGISTER_CASE(runner, StreamTest, insertionOperator);
  REGISTER_CASE(runner, StreamTest, readerParsesIstream);
  REGISTER_CASE(runner, StreamTest, writeStringReleasesWriterOnThrow);
}
