// Iterators: decrement from the end, copies and assignment between the
// mutable and const kinds, writing through an iterator, and what an
// iterator says about its position (key, index, name, memberName).
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <string>

// memberName() is deprecated in favour of name(); it is still exported.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The members' names walked from end() back to begin().
template <typename Iterator>
std::string backwards(Iterator begin, Iterator end) {
  std::string names;
  for (Iterator it = end; it != begin;) {
    --it;
    names += it.name() + (it.key().isUInt() ? it.key().asString() : "") + ";";
  }
  return names;
}

} // namespace

CASE_FIXTURE(IteratorApiTest, decrementWalksBackwards) {
  Json::Value object = api::fromJson(R"({"a": 1, "b": 2, "c": 3})");
  const Json::Value array = api::fromJson("[7, 8, 9]");
  CHECK_STRING_EQUAL("c;b;a;", backwards(object.begin(), object.end()));
  CHECK_STRING_EQUAL("2;1;0;", backwards(array.begin(), array.end()));
  // Postfix decrement returns the position before the step.
  Json::Value::const_iterator it = array.end();
  it--;
  Json::Value::const_iterator before = it--;
  CHECK_EQUAL(Json::Value(9), *before);
  CHECK_EQUAL(Json::Value(8), *it);
  CHECK_EQUAL(1, it - array.begin());
}

CASE_FIXTURE(IteratorApiTest, copyAndAssignment) {
  Json::Value object = api::fromJson(R"({"a": 1, "b": 2})");
  Json::Value::iterator first = object.begin();
  Json::Value::iterator copy(first);
  ++first;
  CHECK_STRING_EQUAL("a", copy.name());
  CHECK_STRING_EQUAL("b", first.name());
  copy = first;
  CHECK_STRING_EQUAL("b", copy.name());
  CHECK_EQUAL(true, copy == first);
  // A const iterator made from, and assigned from, a mutable one.
  Json::Value::const_iterator fromMutable(object.begin());
  CHECK_STRING_EQUAL("a", fromMutable.name());
  fromMutable = first;
  CHECK_STRING_EQUAL("b", fromMutable.name());
  // The way back, a mutable iterator from a const one, is refused.
  std::string message = "no exception";
  try {
    Json::Value::iterator writable(fromMutable);
  } catch (const Json::RuntimeError& e) {
    message = e.what();
  }
  CHECK_STRING_EQUAL("ConstIterator to Iterator should never be allowed.",
                     message);
  // Default-made iterators of either kind are equal to each other.
  CHECK_EQUAL(true, Json::Value::iterator() == Json::Value::iterator());
  CHECK_EQUAL(true,
              Json::Value::const_iterator() == Json::Value::const_iterator());
}

CASE_FIXTURE(IteratorApiTest, writeThroughIterator) {
  Json::Value array = api::fromJson("[1, 2, 3]");
  for (Json::Value::iterator it = array.begin(); it != array.end(); ++it)
    *it = it->asInt() * 10;
  CHECK_STRING_EQUAL("[10,20,30]", api::compact(array));
  Json::Value object = api::fromJson(R"({"k": {"n": 1}})");
  object.begin()->removeMember(std::string("n"));
  CHECK_STRING_EQUAL(R"({"k":{}})", api::compact(object));
}

CASE_FIXTURE(IteratorApiTest, positionQueries) {
  const Json::Value object = api::fromJson(R"({"key": 1})");
  const Json::Value array = api::fromJson("[5]");
  Json::Value::const_iterator member = object.begin();
  Json::Value::const_iterator element = array.begin();
  CHECK_EQUAL(Json::Value("key"), member.key());
  CHECK_EQUAL(Json::Value(0u), element.key());
  CHECK_EQUAL(static_cast<Json::UInt>(-1), member.index());
  CHECK_EQUAL(0u, element.index());
  CHECK_STRING_EQUAL("key", member.name());
  CHECK_STRING_EQUAL("", element.name());
  CHECK_STRING_EQUAL("key", member.memberName());
  CHECK_STRING_EQUAL("", element.memberName());
  const char* end = nullptr;
  const char* begin = member.memberName(&end);
  CHECK_STRING_EQUAL("key", std::string(begin, end));
  const char* none = element.memberName(&end);
  CHECK_TRUE(none == nullptr) << "Expected: null\nActual  : '" << none << "'";
  CHECK_TRUE(end == nullptr) << "Expected: null\nActual  : "
                             << static_cast<const void*>(end);
}

void registerIteratorCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, IteratorApiTest, decrementWalksBackwards);
  REGISTER_CASE(runner, IteratorApiTest, copyAndAssignment);
  REGISTER_CASE(runner, IteratorApiTest, writeThroughIterator);
  REGISTER_CASE(runner, IteratorApiTest, positionQueries);
}
