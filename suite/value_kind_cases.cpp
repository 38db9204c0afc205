// Cases at positions 1 to 8 of the suite's registration order: the fixture's
// exponent normalisation, then the container and scalar kinds of values, how
// they convert, and how members and elements are reached, added and removed.
#include "case_groups.h"
#include "value_fixture.h"

// The later number cases compare texts only after this rewrite, so its
// behaviour is pinned down first.
CASE_FIXTURE(ValueTest, checkNormalizeFloatingPointStr) {
  CHECK_STRING_EQUAL("0.0", normalizeFloatingPointStr("0.0"));
  CHECK_STRING_EQUAL("0e0", normalizeFloatingPointStr("0e0"));
  CHECK_STRING_EQUAL("1234.0", normalizeFloatingPointStr("1234.0"));
  CHECK_STRING_EQUAL("1234.0e0", normalizeFloatingPointStr("1234.0e0"));
  CHECK_STRING_EQUAL("1234.0e+0", normalizeFloatingPointStr("1234.0e+0"));
  CHECK_STRING_EQUAL("1234e-1", normalizeFloatingPointStr("1234e-1"));
  CHECK_STRING_EQUAL("1234e10", normalizeFloatingPointStr("1234e10"));
  CHECK_STRING_EQUAL("1234e10", normalizeFloatingPointStr("1234e010"));
  CHECK_STRING_EQUAL("1234e+10", normalizeFloatingPointStr("1234e+010"));
  CHECK_STRING_EQUAL("1234e-10", normalizeFloatingPointStr("1234e-010"));
  CHECK_STRING_EQUAL("1234e+100", normalizeFloatingPointStr("1234e+100"));
  CHECK_STRING_EQUAL("1234e-100", normalizeFloatingPointStr("1234e-100"));
  CHECK_STRING_EQUAL("1234e+1", normalizeFloatingPointStr("1234e+001"));
}

// Containers count their members; every other kind has none, and iterating
// it ends at once.
CASE_FIXTURE(ValueTest, memberCount) {
  CHECK_PRED(checkMemberCount(emptyArray_, 0));
  CHECK_PRED(checkMemberCount(emptyObject_, 0));
  CHECK_PRED(checkMemberCount(array1_, 1));
  CHECK_PRED(checkMemberCount(object1_, 1));
  CHECK_PRED(checkMemberCount(null_, 0));
  CHECK_PRED(checkMemberCount(integer_, 0));
  CHECK_PRED(checkMemberCount(unsignedInteger_, 0));
  CHECK_PRED(checkMemberCount(smallUnsignedInteger_, 0));
  CHECK_PRED(checkMemberCount(real_, 0));
  CHECK_PRED(checkMemberCount(emptyString_, 0));
  CHECK_PRED(checkMemberCount(string_, 0));
  CHECK_PRED(checkMemberCount(true_, 0));
}

CASE_FIXTURE(ValueTest, objects) {
  // Types
  IsCheck checks;
  checks.isObject_ = true;
  CHECK_PRED(checkIs(emptyObject_, checks));
  CHECK_PRED(checkIs(object1_, checks));

  CHECK_EQUAL(Json::objectValue, emptyObject_.type());

  // Only an empty object converts to null.
  CHECK_TRUE(emptyObject_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!object1_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(emptyObject_.isConvertibleTo(Json::objectValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::realValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(!emptyObject_.isConvertibleTo(Json::stringValue));

  // Access through const reference
  const Json::Value& constObject = object1_;

  CHECK_EQUAL(Json::Value(1234), constObject["id"]);
  CHECK_EQUAL(Json::Value(), constObject["unknown id"]);

  // Access through non-const reference
  CHECK_EQUAL(Json::Value(1234), object1_["id"]);
  CHECK_EQUAL(Json::Value(), object1_["unknown id"]);

  object1_["some other id"] = Json::Value("foo");
  CHECK_EQUAL(Json::Value("foo"), object1_["some other id"]);
  CHECK_EQUAL(Json::Value("foo"), object1_["some other id"]);

  // Remove.
  Json::Value got;
  bool did = object1_.removeMember("some other id", &got);
  CHECK_EQUAL(Json::Value("foo"), got);
  CHECK_EQUAL(true, did);
  // A second removal finds nothing and must leave got as it is.
  got = Json::Value("bar");
  did = object1_.removeMember("some other id", &got);
  CHECK_EQUAL(Json::Value("bar"), got);
  CHECK_EQUAL(false, did);
}

CASE_FIXTURE(ValueTest, arrays) {
  // Types
  IsCheck checks;
  checks.isArray_ = true;
  CHECK_PRED(checkIs(emptyArray_, checks));
  CHECK_PRED(checkIs(array1_, checks));

  CHECK_EQUAL(Json::arrayValue, array1_.type());

  // Only an empty array converts to null.
  CHECK_TRUE(emptyArray_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!array1_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(emptyArray_.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::objectValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::realValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(!emptyArray_.isConvertibleTo(Json::stringValue));

  // Access through const reference; an unsigned and an int index reach
  // different overloads of operator[].
  const Json::Value& constArray = array1_;
  const unsigned int index0 = 0;
  CHECK_EQUAL(Json::Value(1234), constArray[index0]);
  CHECK_EQUAL(Json::Value(1234), constArray[0]);

  // Access through non-const reference
  CHECK_EQUAL(Json::Value(1234), array1_[index0]);
  CHECK_EQUAL(Json::Value(1234), array1_[0]);

  // Writing past the end grows the array and fills the gap with null.
  array1_[2] = Json::Value(17);
  CHECK_EQUAL(Json::Value(), array1_[1]);
  CHECK_EQUAL(Json::Value(17), array1_[2]);

  Json::Value got;
  CHECK_EQUAL(true, array1_.removeIndex(2, &got));
  CHECK_EQUAL(Json::Value(17), got);
  CHECK_EQUAL(false, array1_.removeIndex(2, &got)); // gone now
}

// A smoke case without checks: it grows an array, element by element, inside
// a member that started as a copy of the shared null value, and fails only
// if that throws a standard exception.
CASE_FIXTURE(ValueTest, arrayIssue252) {
  int count = 5;
  Json::Value root;
  Json::Value item;
  root["array"] = Json::Value::nullRef;
  for (int i = 0; i < count; i++) {
    item["a"] = Json::Value(i);
    item["b"] = Json::Value(i);
    root["array"][i] = item;
  }
}

CASE_FIXTURE(ValueTest, null) {
  CHECK_EQUAL(Json::nullValue, null_.type());

  IsCheck checks;
  checks.isNull_ = true;
  CHECK_PRED(checkIs(null_, checks));

  // Null converts to every kind.
  CHECK_TRUE(null_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::intValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::realValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(null_.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(Json::Int(0), null_.asInt());
  CHECK_EQUAL(Json::LargestInt(0), null_.asLargestInt());
  CHECK_EQUAL(Json::UInt(0), null_.asUInt());
  CHECK_EQUAL(Json::LargestUInt(0), null_.asLargestUInt());
  CHECK_EQUAL(0.0, null_.asDouble());
  CHECK_EQUAL(0.0, null_.asFloat());
  CHECK_STRING_EQUAL("", null_.asString());

  CHECK_EQUAL(Json::Value::null, null_);
}

CASE_FIXTURE(ValueTest, strings) {
  CHECK_EQUAL(Json::stringValue, string1_.type());

  IsCheck checks;
  checks.isString_ = true;
  CHECK_PRED(checkIs(emptyString_, checks));
  CHECK_PRED(checkIs(string_, checks));
  CHECK_PRED(checkIs(string1_, checks));

  // Only an empty string converts to null.
  CHECK_TRUE(emptyString_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(string1_.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::objectValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!string1_.isConvertibleTo(Json::realValue));

  CHECK_STRING_EQUAL("a", string1_.asString());
  CHECK_STRING_EQUAL("a", string1_.asCString());
}

CASE_FIXTURE(ValueTest, bools) {
  CHECK_EQUAL(Json::booleanValue, false_.type());

  IsCheck checks;
  checks.isBool_ = true;
  CHECK_PRED(checkIs(false_, checks));
  CHECK_PRED(checkIs(true_, checks));

  // Only false converts to null; true converts to every scalar kind and to
  // no container.
  CHECK_TRUE(false_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!true_.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(true_.isConvertibleTo(Json::intValue));
  CHECK_TRUE(true_.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(true_.isConvertibleTo(Json::realValue));
  CHECK_TRUE(true_.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(true_.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!true_.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!true_.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(true, true_.asBool());
  CHECK_EQUAL(1, true_.asInt());
  CHECK_EQUAL(1, true_.asLargestInt());
  CHECK_EQUAL(1, true_.asUInt());
  CHECK_EQUAL(1, true_.asLargestUInt());
  CHECK_EQUAL(1.0, true_.asDouble());
  CHECK_EQUAL(1.0, true_.asFloat());

  CHECK_EQUAL(false, false_.asBool());
  CHECK_EQUAL(0, false_.asInt());
  CHECK_EQUAL(0, false_.asLargestInt());
  CHECK_EQUAL(0, false_.asUInt());
  CHECK_EQUAL(0, false_.asLargestUInt());
  CHECK_EQUAL(0.0, false_.asDouble());
  CHECK_EQUAL(0.0, false_.asFloat());
}

void registerValueKindCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, ValueTest, checkNormalizeFloatingPointStr);
  REGISTER_CASE(runner, ValueTest, memberCount);
  REGISTER_CASE(runner, ValueTest, objects);
  REGISTER_CASE(runner, ValueTest, arrays);
  REGISTER_CASE(runner, ValueTest, arrayIssue252);
  REGISTER_CASE(runner, ValueTest, null);
  REGISTER_CASE(runner, ValueTest, strings);
  REGISTER_CASE(runner, ValueTest, bools);
}
