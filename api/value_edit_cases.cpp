// Editing and querying a Value: insert, get with a default, demand,
// removeMember with the removed value, removeIndex, isValidIndex,
// operator bool, and the payload exchanges that leave comments in place.
#include "api_fixtures.h"
#include "api_groups.h"
#include "api_support.h"

#include <cstring>
#include <string>
#include <utility>

CASE_FIXTURE(ValueEditTest, insertAtIndex) {
  // index_ runs from the front to one past the last place that can take an element. In an array of
  // three, 3 still inserts, as an append, while 4 is refused and leaves the array as it was.
  struct Row {
    unsigned int index_;
    bool inserted_;
    const char* expected_;
  };
  const Row rows[] = {
      {0, true, R"(["x","a","b","c"])"}, {1, true, R"(["a","x","b","c"])"},
      {3, true, R"(["a","b","c","x"])"}, {4, false, R"(["a","b","c"])"},
  };
  for (const Row& row : rows) {
    const std::string name = "insert at " + std::to_string(row.index_);
    Json::Value copied = api::fromJson(R"(["a","b","c"])");
    // A const lvalue selects the copying overload, and the temporary below selects the moving one;
    // both must give the same result.
    const Json::Value element("x");
    const bool byCopy = copied.insert(row.index_, element);
    Json::Value moved = api::fromJson(R"(["a","b","c"])");
    const bool byMove = moved.insert(row.index_, Json::Value("x"));
    // The return value and the array are folded into one string, such as true ["a","x","b","c"]
    // for index 1, so one comparison covers both.
    const std::string expected = std::string(row.inserted_ ? "true " : "false ") +
                                 row.expected_;
    CHECK_STRING_EQUAL(
        api::labelled(name, expected),
        api::labelled(name, (byCopy ? "true " : "false ") + api::compact(copied)));
    CHECK_STRING_EQUAL(
        api::labelled(name, expected),
        api::labelled(name, (byMove ? "true " : "false ") + api::compact(moved)));
  }
  // A null value becomes an array.
  Json::Value null;
  // Null counts as size 0, so 0 is the one index that can be inserted at.
  CHECK_EQUAL(true, null.insert(0, Json::Value(1)));
  CHECK_STRING_EQUAL("[1]", api::compact(null));
  // Appending a copy leaves the original as it was.
  const Json::Value appended("y");
  null.append(appended);
  CHECK_STRING_EQUAL(R"([1,"y"])", api::compact(null));
  CHECK_STRING_EQUAL("y", appended.asString());
}

CASE_FIXTURE(ValueEditTest, getWithDefault) {
  const Json::Value array = api::fromJson("[0, null]");
  const Json::Value object = api::fromJson(R"({"k": 1, "n": null})");
  const Json::Value fallback("d");
  // The u suffix is needed: a plain 0 converts equally well to an index and to a null const char*,
  // which makes the call ambiguous.
  CHECK_EQUAL(Json::Value(0), array.get(0u, fallback));
  CHECK_EQUAL(Json::Value(), array.get(1u, fallback)); // present, though null
  CHECK_EQUAL(fallback, array.get(2u, fallback));
  CHECK_EQUAL(Json::Value(1), object.get("k", fallback));
  CHECK_EQUAL(Json::Value(), object.get(std::string("n"), fallback));
  CHECK_EQUAL(fallback, object.get(std::string("missing"), fallback));
  const char key[] = "kx";
  // The key is the range from the first pointer up to but not including the second, with no
  // terminator needed: key + 1 gives "k", key + 2 gives "kx".
  CHECK_EQUAL(Json::Value(1), object.get(key, key + 1, fallback));
  CHECK_EQUAL(fallback, object.get(key, key + 2, fallback));
}

CASE_FIXTURE(ValueEditTest, demandFindsOrCreates) {
  Json::Value object = api::fromJson(R"({"k": 1})");
  const char key[] = "kz";
  Json::Value* found = object.demand(key, key + 1);
  // Addresses are compared, since equal contents would also fit a copy.
  CHECK_EQUAL(&object["k"], found);
  Json::Value* made = object.demand(key, key + 2);
  CHECK_TRUE(made != nullptr) << "Expected: a value\nActual  : null";
  // The pointer is tested again so that a failed check above does not lead to a null dereference
  // here.
  CHECK_STRING_EQUAL("null", made != nullptr ? api::compact(*made) : "no value");
  // Two members: k was found and not added again, and kz was made.
  CHECK_EQUAL(2u, object.size());
  CHECK_EQUAL(true, object.isMember("kz"));
}

CASE_FIXTURE(ValueEditTest, removeMemberGivesRemovedValue) {
  // The four members are removed one by one through different overloads, so the later steps depend
  // on the earlier ones, up to the empty object that is left.
  Json::Value object = api::fromJson(R"({"a": [1], "b": "two", "c": 3, "d": 4})");
  Json::Value removed;
  CHECK_EQUAL(true, object.removeMember("a", &removed));
  CHECK_STRING_EQUAL("[1]", api::compact(removed));
  CHECK_EQUAL(true, object.removeMember(std::string("b"), &removed));
  CHECK_STRING_EQUAL(R"("two")", api::compact(removed));
  const char key[] = "cd";
  // The range covers "c" alone; d stays for the removal further down.
  CHECK_EQUAL(true, object.removeMember(key, key + 1, &removed));
  CHECK_EQUAL(Json::Value(3), removed);
  // A missing key removes nothing and leaves the out-value alone.
  CHECK_EQUAL(false, object.removeMember("zz", &removed));
  CHECK_EQUAL(Json::Value(3), removed);
  object.removeMember(std::string("d"));
  // Taking out the last member leaves an empty object, not null.
  CHECK_STRING_EQUAL("{}", api::compact(object));
  // On null, removing is a no-op.
  Json::Value null;
  null.removeMember(std::string("x"));
  CHECK_STRING_EQUAL("null", api::compact(null));
}

CASE_FIXTURE(ValueEditTest, removeIndexShiftsElements) {
  Json::Value array = api::fromJson(R"([10, "b", [3], 40])");
  Json::Value removed;
  CHECK_EQUAL(true, array.removeIndex(1, &removed));
  CHECK_STRING_EQUAL(R"("b")", api::compact(removed));
  CHECK_STRING_EQUAL("[10,[3],40]", api::compact(array));
  // Indices count from the shifted array: 40 was at 3 and is now at 2. With nullptr the removed
  // value is not handed back.
  CHECK_EQUAL(true, array.removeIndex(2, nullptr));
  CHECK_STRING_EQUAL("[10,[3]]", api::compact(array));
  // Two elements are left, so 2 is out of range, and removed keeps the value from the first call.
  CHECK_EQUAL(false, array.removeIndex(2, &removed));
  CHECK_STRING_EQUAL(R"("b")", api::compact(removed));
  CHECK_EQUAL(false, Json::Value(Json::objectValue).removeIndex(0, &removed));
}

CASE_FIXTURE(ValueEditTest, isValidIndex) {
  const Json::Value array = api::fromJson("[1, 2]");
  CHECK_EQUAL(true, array.isValidIndex(0));
  CHECK_EQUAL(true, array.isValidIndex(1));
  CHECK_EQUAL(false, array.isValidIndex(2));
  // Null and an empty array both have size 0, so not even 0 is valid.
  CHECK_EQUAL(false, Json::Value().isValidIndex(0));
  CHECK_EQUAL(false, Json::Value(Json::arrayValue).isValidIndex(0));
}

// operator bool answers "not null": zero, false and empty values are true.
CASE_FIXTURE(ValueEditTest, operatorBoolIsNotNull) {
  const char* const documents[] = {"0", "false", "\"\"", "[]", "{}", "0.0", "1"};
  for (const char* document : documents)
    CHECK_STRING_EQUAL(api::labelled(document, "true"),
                       api::labelled(document, static_cast<bool>(
                                                   api::fromJson(document))
                                                   ? "true"
                                                   : "false"));
  // The counterpart to the table: null is the one value this case expects to be false.
  CHECK_EQUAL(true, !Json::Value());
}

// The payload moves or is copied; each value keeps its own comments.
CASE_FIXTURE(ValueEditTest, payloadExchangeKeepsComments) {
  Json::Value left = api::fromJson("[1, 2]");
  left.setComment(std::string("// left"), Json::commentBefore);
  Json::Value right("right");
  right.setComment(std::string("// right"), Json::commentBefore);
  // Type and contents change places, so left becomes a string and right an array, while the
  // comments stay put. The copy below starts from right in this state.
  left.swapPayload(right);
  CHECK_STRING_EQUAL(R"("right")", api::compact(left));
  CHECK_STRING_EQUAL("[1,2]", api::compact(right));
  CHECK_STRING_EQUAL("// left", left.getComment(Json::commentBefore));
  CHECK_STRING_EQUAL("// right", right.getComment(Json::commentBefore));

  Json::Value target(7);
  // This comment sits in a different place from right's, so that one carried over by copyPayload
  // would show up under commentBefore.
  target.setComment(std::string("// target"), Json::commentAfter);
  target.copyPayload(right);
  CHECK_STRING_EQUAL("[1,2]", api::compact(target));
  CHECK_STRING_EQUAL("// target", target.getComment(Json::commentAfter));
  CHECK_EQUAL(false, target.hasComment(Json::commentBefore));
  target[0] = 9; // a copy, not shared
  CHECK_STRING_EQUAL("[1,2]", api::compact(right));
}

// Keys given as StaticString are not copied; a const object answers null
// for a missing key without adding it.
CASE_FIXTURE(ValueEditTest, keyForms) {
  // A StaticString key is stored as a pointer, so its characters must outlive object; static
  // storage sees to that.
  static const char key[] = "static";
  Json::Value object;
  object[Json::StaticString(key)] = 1;
  CHECK_EQUAL(Json::Value(1), object["static"]);
  CHECK_EQUAL(1u, object.getMemberNames().size());
  // The const reference selects the const operator[]. On the non-const object, looking up missing
  // would add it, and the size check at the end would fail.
  const Json::Value& constant = object;
  CHECK_EQUAL(Json::Value(1), constant[std::string("static")]);
  CHECK_STRING_EQUAL("null", api::compact(constant[std::string("missing")]));
  CHECK_EQUAL(1u, object.size());
}

void registerValueEditCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ValueEditTest, insertAtIndex);
  REGISTER_CASE(runner, ValueEditTest, getWithDefault);
  REGISTER_CASE(runner, ValueEditTest, demandFindsOrCreates);
  REGISTER_CASE(runner, ValueEditTest, removeMemberGivesRemovedValue);
  REGISTER_CASE(runner, ValueEditTest, removeIndexShiftsElements);
  REGISTER_CASE(runner, ValueEditTest, isValidIndex);
  REGISTER_CASE(runner, ValueEditTest, operatorBoolIsNotNull);
  REGISTER_CASE(runner, ValueEditTest, payloadExchangeKeepsComments);
  REGISTER_CASE(runner, ValueEditTest, keyForms);
}
