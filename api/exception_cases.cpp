// The exception classes: which calls throw which class, with which
// message, and how the classes relate.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// "LogicError: message", "RuntimeError: message", or what else happened.
std::string thrownBy(const std::function<void()>& call) {
  // The first matching handler wins, and both library classes are also std::exception, so that
  // general handler has to stay last or it would take every case as "other".
  try {
    call();
  } catch (const Json::LogicError& e) {
    return std::string("LogicError: ") + e.what();
  } catch (const Json::RuntimeError& e) {
    return std::string("RuntimeError: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  // Reached only when the call returns normally; the text equals no expected one, so a call that
  // stops throwing fails its row.
  return "nothing thrown";
}

} // namespace

CASE_FIXTURE(ExceptionTest, whatThrowsWhat) {
  // The call is stored, not made, while the table is built; it runs inside thrownBy, where its
  // exception is caught.
  struct Row {
    const char* name_;
    std::function<void()> call_;
    const char* expected_;
  };
  const Row rows[] = {
      {"asInt on a string", [] { Json::Value("s").asInt(); },
       "LogicError: Value is not convertible to Int."},
      {"append to an object",
       [] { Json::Value(Json::objectValue).append(1); },
       "LogicError: in Json::Value::append: requires arrayValue"},
      {"insert into an object",
       [] { Json::Value(Json::objectValue).insert(0, Json::Value(1)); },
       "LogicError: in Json::Value::insert: requires arrayValue"},
      {"demand on an array",
       [] {
         // demand takes the key as a begin and end pair: key + 1 points just past "k" and leaves
         // out the closing zero.
         const char key[] = "k";
         Json::Value(Json::arrayValue).demand(key, key + 1);
       },
       "LogicError: in Json::Value::demand(begin, end): requires objectValue "
       "or nullValue"},
      {"key of an array",
       [] {
         Json::Value array(Json::arrayValue);
         array["k"] = 1;
       },
       "LogicError: in Json::Value::resolveReference(key, end): requires "
       "objectValue"},
      {"stackLimit exceeded",
       [] {
         // The document nests two arrays against a limit of 1. This error leaves parse as an
         // exception instead of an "error" text, so parseOutcome's result is of no interest here.
         Json::CharReaderBuilder builder;
         builder["stackLimit"] = 1;
         api::parseOutcome(builder, "[[1]]");
       },
       "RuntimeError: Exceeded stackLimit in readValue()."},
      {"throwLogicError", [] { Json::throwLogicError("logic"); },
       "LogicError: logic"},
      {"throwRuntimeError", [] { Json::throwRuntimeError("runtime"); },
       "RuntimeError: runtime"},
  };
  for (const Row& row : rows)
    CHECK_STRING_EQUAL(api::labelled(row.name_, row.expected_),
                       api::labelled(row.name_, thrownBy(row.call_)));
}

// Both classes are Json::Exception and std::exception, and keep the text
// they were made with.
CASE_FIXTURE(ExceptionTest, classesAndMessages) {
  const Json::LogicError logic("logic text");
  // The length 12 is 7 for "runtime", 1 for the zero byte and 4 for "text", so the string goes in
  // whole. what() returns a C string, which is why the check below sees only "runtime".
  const Json::RuntimeError runtime(std::string("runtime\0text", 12));
  const Json::Exception& asJson = logic;
  const std::exception& asStd = runtime;
  CHECK_STRING_EQUAL("logic text", asJson.what());
  CHECK_STRING_EQUAL("runtime", asStd.what());
  std::string caught;
  // Thrown as the derived class and caught by reference to the base, so what() still gives the
  // text it was thrown with.
  try {
    throw Json::RuntimeError("thrown");
  } catch (const Json::Exception& e) {
    caught = e.what();
  }
  CHECK_STRING_EQUAL("thrown", caught);
  // A copy has its own text.
  Json::LogicError copy(logic);
  CHECK_STRING_EQUAL("logic text", copy.what());
}

void registerExceptionCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ExceptionTest, whatThrowsWhat);
  REGISTER_CASE(runner, ExceptionTest, classesAndMessages);
}
