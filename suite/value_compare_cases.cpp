// Cases at positions 11 to 21 of the suite's registration order: ordering of
// values within and across kinds, source offsets, and the operations that a
// value of the wrong kind must refuse.
#include "case_groups.h"
#include "value_fixture.h"

// A null carries no content, so equality here rests on the kind alone.
CASE_FIXTURE(ValueTest, compareNull) {
  CHECK_PRED(checkIsEqual(Json::Value(), Json::Value()));
}

// The int literals become values of the int kind when passed to the check, so the rows stay within
// one kind. The -10 rows cover the sign: an order by magnitude would put -10 after 0.
CASE_FIXTURE(ValueTest, compareInt) {
  CHECK_PRED(checkIsLess(0, 10));
  CHECK_PRED(checkIsEqual(10, 10));
  CHECK_PRED(checkIsEqual(-10, -10));
  CHECK_PRED(checkIsLess(-10, 0));
}

CASE_FIXTURE(ValueTest, compareUInt) {
  CHECK_PRED(checkIsLess(0u, 10u));
  // maxUInt is 4294967295. Forced through a signed 32-bit integer it would become -1 and sort
  // below 0, so this row holds only if the comparison keeps the value unsigned or widens it.
  CHECK_PRED(checkIsLess(0u, Json::Value::maxUInt));
  CHECK_PRED(checkIsEqual(10u, 10u));
}

CASE_FIXTURE(ValueTest, compareDouble) {
  CHECK_PRED(checkIsLess(0.0, 10.0));
  // Both sides come from the same literal, so exact equality needs no tolerance.
  CHECK_PRED(checkIsEqual(10.0, 10.0));
  CHECK_PRED(checkIsEqual(-10.0, -10.0));
  CHECK_PRED(checkIsLess(-10.0, 0.0));
}

// Byte order: a prefix first, upper-case ASCII before lower-case.
CASE_FIXTURE(ValueTest, compareString) {
  CHECK_PRED(checkIsLess("", " "));
  CHECK_PRED(checkIsLess("", "a"));
  CHECK_PRED(checkIsLess("abcd", "zyui"));
  // The first three bytes match, so the lengths decide: 3 against 4.
  CHECK_PRED(checkIsLess("abc", "abcd"));
  CHECK_PRED(checkIsEqual("abcd", "abcd"));
  CHECK_PRED(checkIsEqual(" ", " "));
  // 'A' is byte 65 and 'a' is byte 97, so the first byte already decides. A comparison that
  // ignored case would call the two equal.
  CHECK_PRED(checkIsLess("ABCD", "abcd"));
  CHECK_PRED(checkIsEqual("ABCD", "ABCD"));
}

CASE_FIXTURE(ValueTest, compareBoolean) {
  CHECK_PRED(checkIsLess(false, true));
  CHECK_PRED(checkIsEqual(false, false));
  CHECK_PRED(checkIsEqual(true, true));
}

CASE_FIXTURE(ValueTest, compareArray) {
  // The kind is given explicitly because a default Json::Value is null, and a null would sort
  // first by its kind without testing an empty array.
  Json::Value emptyArray(Json::arrayValue);
  // The first append turns this null value into an array, giving [0]. The two arrays built after
  // it become [0, 0] and [0, 10].
  Json::Value l1aArray;
  l1aArray.append(Json::Value(0));
  Json::Value l2aArray;
  l2aArray.append(Json::Value(0));
  l2aArray.append(Json::Value(0));
  Json::Value l2bArray;
  l2bArray.append(Json::Value(0));
  l2bArray.append(Json::Value(10));
  CHECK_PRED(checkIsLess(emptyArray, l1aArray));
  CHECK_PRED(checkIsLess(emptyArray, l2aArray));
  CHECK_PRED(checkIsLess(l1aArray, l2aArray));
  // Equal sizes order by the first element that differs.
  CHECK_PRED(checkIsLess(l2aArray, l2bArray));
  // The right-hand sides are separate copies, so equality has to come from the content and not
  // from both operands being one object.
  CHECK_PRED(checkIsEqual(emptyArray, Json::Value(emptyArray)));
  CHECK_PRED(checkIsEqual(l1aArray, Json::Value(l1aArray)));
  CHECK_PRED(checkIsEqual(l2bArray, Json::Value(l2bArray)));
}

CASE_FIXTURE(ValueTest, compareObject) {
  Json::Value emptyObject(Json::objectValue);
  Json::Value l1aObject;
  // Assigning through a string key turns the null value into an object.
  l1aObject["key1"] = Json::Value(0);
  Json::Value l2aObject;
  l2aObject["key1"] = Json::Value(0);
  l2aObject["key2"] = Json::Value(0);
  // The objects hold 0, 1 and 2 members, and the members of each smaller one also appear in the
  // larger, so the member count gives the order.
  CHECK_PRED(checkIsLess(emptyObject, l1aObject));
  CHECK_PRED(checkIsLess(emptyObject, l2aObject));
  CHECK_PRED(checkIsLess(l1aObject, l2aObject));
  CHECK_PRED(checkIsEqual(emptyObject, Json::Value(emptyObject)));
  CHECK_PRED(checkIsEqual(l1aObject, Json::Value(l1aObject)));
  CHECK_PRED(checkIsEqual(l2aObject, Json::Value(l2aObject)));
}

// Across kinds the kind decides before the content: null, int, uint, real,
// string, bool, array, object, in that order, so 1, 1u and 1.0 differ.
CASE_FIXTURE(ValueTest, compareType) {
  // Each row sets one kind against the next in the order, so seven rows link all eight kinds. A
  // new kind would need a row on either side of it.
  CHECK_PRED(checkIsLess(Json::Value(), Json::Value(1)));
  CHECK_PRED(checkIsLess(Json::Value(1), Json::Value(1u)));
  CHECK_PRED(checkIsLess(Json::Value(1u), Json::Value(1.0)));
  CHECK_PRED(checkIsLess(Json::Value(1.0), Json::Value("a")));
  CHECK_PRED(checkIsLess(Json::Value("a"), Json::Value(true)));
  CHECK_PRED(checkIsLess(Json::Value(true), Json::Value(Json::arrayValue)));
  CHECK_PRED(checkIsLess(Json::Value(Json::arrayValue),
                         Json::Value(Json::objectValue)));
}

// Offsets travel with a copy and change hands on swap.
CASE_FIXTURE(ValueTest, offsetAccessors) {
  Json::Value x;
  CHECK_TRUE(x.getOffsetStart() == 0);
  CHECK_TRUE(x.getOffsetLimit() == 0);
  x.setOffsetStart(10);
  x.setOffsetLimit(20);
  CHECK_TRUE(x.getOffsetStart() == 10);
  CHECK_TRUE(x.getOffsetLimit() == 20);
  Json::Value y(x);
  CHECK_TRUE(y.getOffsetStart() == 10);
  CHECK_TRUE(y.getOffsetLimit() == 20);
  // z starts with both offsets at 0, which is what y must report once the two have been swapped.
  Json::Value z;
  z.swap(y);
  CHECK_TRUE(z.getOffsetStart() == 10);
  CHECK_TRUE(z.getOffsetLimit() == 20);
  CHECK_TRUE(y.getOffsetStart() == 0);
  CHECK_TRUE(y.getOffsetLimit() == 0);
}

// Each operation must throw on a value of the wrong kind. All rows use the
// same four values; none checks what a refused operation left in them.
CASE_FIXTURE(ValueTest, typeChecksThrowExceptions) {
  Json::Value intVal(1);
  Json::Value strVal("Test");
  Json::Value objVal(Json::objectValue);
  Json::Value arrVal(Json::arrayValue);

  // objVal has no row because a string key is valid on an object: the non-const operator would
  // insert a null member instead of throwing.
  CHECK_THROWS(intVal["test"]);
  CHECK_THROWS(strVal["test"]);
  CHECK_THROWS(arrVal["test"]);

  CHECK_THROWS(intVal.removeMember("test"));
  CHECK_THROWS(strVal.removeMember("test"));
  CHECK_THROWS(arrVal.removeMember("test"));

  CHECK_THROWS(intVal.getMemberNames());
  CHECK_THROWS(strVal.getMemberNames());
  CHECK_THROWS(arrVal.getMemberNames());

  // arrVal has no row because indexing a non-const array past its end adds the element.
  CHECK_THROWS(intVal[0]);
  CHECK_THROWS(objVal[0]);
  CHECK_THROWS(strVal[0]);

  CHECK_THROWS(intVal.clear());

  // resize accepts an array, so arrVal is the one value of the four without a row.
  CHECK_THROWS(intVal.resize(1));
  CHECK_THROWS(strVal.resize(1));
  CHECK_THROWS(objVal.resize(1));

  CHECK_THROWS(intVal.asCString());

  // An int does convert to text, 1 giving "1", so intVal has no row here.
  CHECK_THROWS(objVal.asString());
  CHECK_THROWS(arrVal.asString());

  // Numeric conversions go by the kind and do not parse text, so a string is refused even when it
  // holds digits. intVal converts, and is therefore absent from this group and the numeric groups
  // below.
  CHECK_THROWS(strVal.asInt());
  CHECK_THROWS(objVal.asInt());
  CHECK_THROWS(arrVal.asInt());

  CHECK_THROWS(strVal.asUInt());
  CHECK_THROWS(objVal.asUInt());
  CHECK_THROWS(arrVal.asUInt());

  CHECK_THROWS(strVal.asInt64());
  CHECK_THROWS(objVal.asInt64());
  CHECK_THROWS(arrVal.asInt64());

  CHECK_THROWS(strVal.asUInt64());
  CHECK_THROWS(objVal.asUInt64());
  CHECK_THROWS(arrVal.asUInt64());

  CHECK_THROWS(strVal.asDouble());
  CHECK_THROWS(objVal.asDouble());
  CHECK_THROWS(arrVal.asDouble());

  CHECK_THROWS(strVal.asFloat());
  CHECK_THROWS(objVal.asFloat());
  CHECK_THROWS(arrVal.asFloat());

  // asBool follows the same rule: neither the text of a string nor the emptiness of a container is
  // read as a truth value.
  CHECK_THROWS(strVal.asBool());
  CHECK_THROWS(objVal.asBool());
  CHECK_THROWS(arrVal.asBool());
}

// These registrations fill positions 11 to 21 in the order written, so adding, removing or moving
// one changes the positions of other cases.
void registerValueCompareCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ValueTest, compareNull);
  REGISTER_CASE(runner, ValueTest, compareInt);
  REGISTER_CASE(runner, ValueTest, compareUInt);
  REGISTER_CASE(runner, ValueTest, compareDouble);
  REGISTER_CASE(runner, ValueTest, compareString);
  REGISTER_CASE(runner, ValueTest, compareBoolean);
  REGISTER_CASE(runner, ValueTest, compareArray);
  REGISTER_CASE(runner, ValueTest, compareObject);
  REGISTER_CASE(runner, ValueTest, compareType);
  REGISTER_CASE(runner, ValueTest, offsetAccessors);
  REGISTER_CASE(runner, ValueTest, typeChecksThrowExceptions);
}
