// Cases at positions 9 and 10 of the suite's registration order: how whole
// numbers and reals with a fractional part are classified, converted and
// printed across the 32-bit and 64-bit ranges.
#include "case_groups.h"
#include "test_main.h"
#include "value_fixture.h"

// Each group assigns val a new value and checks its kind, its kind
// predicates, its convertibility, every conversion whose result type can hold
// it, and its text. Reals of 2^63 and above print in exponent form, whose
// width differs between platforms, so those texts are normalised first.
CASE_FIXTURE(ValueTest, integers) {
  // One checks object and one val serve the whole case, so state carries from group to group. A
  // group that assigned val but kept the old checks would test the new value against the previous
  // group's answers.
  IsCheck checks;
  Json::Value val;

  // Conversions from the three numeric constructors
  CHECK_TRUE(Json::Value(17).isConvertibleTo(Json::realValue));
  // An integer converts to the real, string and boolean kinds but to neither container. The same
  // five questions are put to 17, 17U and 17.0 and must get the same five answers, so the
  // constructor used makes no difference here.
  CHECK_TRUE(Json::Value(17).isConvertibleTo(Json::stringValue));
  CHECK_TRUE(Json::Value(17).isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(!Json::Value(17).isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!Json::Value(17).isConvertibleTo(Json::objectValue));

  CHECK_TRUE(Json::Value(17U).isConvertibleTo(Json::realValue));
  CHECK_TRUE(Json::Value(17U).isConvertibleTo(Json::stringValue));
  CHECK_TRUE(Json::Value(17U).isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(!Json::Value(17U).isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!Json::Value(17U).isConvertibleTo(Json::objectValue));

  // The whole real 17.0 answers like the two integers above, although its own type is realValue.
  CHECK_TRUE(Json::Value(17.0).isConvertibleTo(Json::realValue));
  CHECK_TRUE(Json::Value(17.0).isConvertibleTo(Json::stringValue));
  CHECK_TRUE(Json::Value(17.0).isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(!Json::Value(17.0).isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!Json::Value(17.0).isConvertibleTo(Json::objectValue));

  // Default int
  val = Json::Value(Json::intValue);

  // Passing a kind instead of a number builds the default value of that kind, which for the three
  // numeric kinds is zero. The type must be the requested one and not null, even though the zero
  // converts to null.
  CHECK_EQUAL(Json::intValue, val.type());

  // A fresh IsCheck sets the twelve answers back to false, so the flags named below are the only
  // ones expected to be true. Without this reset, a flag set by an earlier group would leak into
  // this one. For example, isUInt_ from 2^20 would still be set when -2^20 is checked.
  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  // The double predicate is expected to hold for an integer as well. It tells whether the value
  // can be taken as a double, not whether type() is realValue.
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  // Zero counts as an empty value and therefore converts to null. The nonzero numbers further down
  // must refuse this conversion.
  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  // Zero lies in the range of each result type, so the signed, unsigned, floating and boolean
  // conversions can all be called here. Groups with negative or large values leave some of them
  // out.
  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  CHECK_STRING_EQUAL("0", val.asString());

  // Default uint
  val = Json::Value(Json::uintValue);

  CHECK_EQUAL(Json::uintValue, val.type());

  checks = IsCheck();
  // Although the type is now uintValue, the signed predicates are true too: they go by the
  // number's range, and zero fits the signed types as well as the unsigned ones.
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  CHECK_STRING_EQUAL("0", val.asString());

  // Default real: its convertibility is checked before its kind predicates
  val = Json::Value(Json::realValue);

  CHECK_EQUAL(Json::realValue, val.type());

  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  checks = IsCheck();
  // A real also passes the integer predicates when it has no fractional part and lies within the
  // integer's range. 0.0 meets both conditions, so the flags are the same as for the two integer
  // zeros.
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  // The kind shows in the text: a real zero prints as 0.0, while the signed and unsigned zeros
  // print as 0.
  CHECK_STRING_EQUAL("0.0", val.asString());

  // Zero (signed constructor arg)
  val = Json::Value(0);

  // An int argument selects the signed kind. The value must match the default int built from
  // Json::intValue above in type, predicates, conversions and text.
  CHECK_EQUAL(Json::intValue, val.type());

  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  CHECK_STRING_EQUAL("0", val.asString());

  // Zero (unsigned constructor arg)
  val = Json::Value(0u);

  // The u suffix alone decides the kind here: the same zero is now tagged uintValue, while the
  // predicates and conversions stay as they were for the signed zero.
  CHECK_EQUAL(Json::uintValue, val.type());

  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  CHECK_STRING_EQUAL("0", val.asString());

  // Zero (floating-point constructor arg)
  val = Json::Value(0.0);

  // Although 0.0 has no fractional part, the value keeps the real kind it was built with. It is
  // not turned into an integer, and the text check at the end of the group depends on that.
  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(0, val.asInt());
  CHECK_EQUAL(0, val.asLargestInt());
  CHECK_EQUAL(0, val.asUInt());
  CHECK_EQUAL(0, val.asLargestUInt());
  CHECK_EQUAL(0.0, val.asDouble());
  CHECK_EQUAL(0.0, val.asFloat());
  CHECK_EQUAL(false, val.asBool());
  CHECK_STRING_EQUAL("0.0", val.asString());

  // 2^20 (signed constructor arg)
  val = Json::Value(1 << 20);

  CHECK_EQUAL(Json::intValue, val.type());

  checks = IsCheck();
  // 1048576 is positive and far below 2^31 - 1, so it fits the signed and unsigned types of both
  // widths and the four range predicates are true.
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  // A nonzero number must not convert to null. This is the one convertibility answer that differs
  // from the zero groups.
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL((1 << 20), val.asInt());
  CHECK_EQUAL((1 << 20), val.asLargestInt());
  CHECK_EQUAL((1 << 20), val.asUInt());
  CHECK_EQUAL((1 << 20), val.asLargestUInt());
  CHECK_EQUAL((1 << 20), val.asDouble());
  // 2^20 is a power of two and so is exact in a float. The integer can be compared directly, with
  // no rounded constant as the int32 max group needs.
  CHECK_EQUAL((1 << 20), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("1048576", val.asString());

  // 2^20 (unsigned constructor arg)
  val = Json::Value(Json::UInt(1 << 20));

  // The cast to Json::UInt changes only the stored kind. The number, its predicates, its
  // conversions and its text must be the same as in the signed group before it.
  CHECK_EQUAL(Json::uintValue, val.type());

  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL((1 << 20), val.asInt());
  CHECK_EQUAL((1 << 20), val.asLargestInt());
  CHECK_EQUAL((1 << 20), val.asUInt());
  CHECK_EQUAL((1 << 20), val.asLargestUInt());
  CHECK_EQUAL((1 << 20), val.asDouble());
  CHECK_EQUAL((1 << 20), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("1048576", val.asString());

  // 2^20 (floating-point constructor arg)
  val = Json::Value(1048576.0);

  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  // The range predicates are true for this real because 1048576.0 is whole and within 32 bits.
  // Compare 1.5 in the next case, where the fraction turns them off.
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL((1 << 20), val.asInt());
  CHECK_EQUAL((1 << 20), val.asLargestInt());
  CHECK_EQUAL((1 << 20), val.asUInt());
  CHECK_EQUAL((1 << 20), val.asLargestUInt());
  CHECK_EQUAL((1 << 20), val.asDouble());
  CHECK_EQUAL((1 << 20), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // This text has no exponent, so the normalisation hands it back unchanged, as the fixture's own
  // case pins down with 1234.0. The trailing .0 is what sets it apart from the integer text
  // 1048576.
  CHECK_STRING_EQUAL(
      "1048576.0",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // -2^20
  val = Json::Value(-(1 << 20));

  CHECK_EQUAL(Json::intValue, val.type());

  // isUInt_ and isUInt64_ stay false because a negative number fits no unsigned type, whatever its
  // size. The signed predicates still hold, since -1048576 is well above -2^31.
  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // The unsigned conversions are left out on purpose: -1048576 is outside their range, so there is
  // no result to expect from them.
  CHECK_EQUAL(-(1 << 20), val.asInt());
  CHECK_EQUAL(-(1 << 20), val.asLargestInt());
  CHECK_EQUAL(-(1 << 20), val.asDouble());
  CHECK_EQUAL(-(1 << 20), val.asFloat());
  // The boolean result depends on being nonzero, not on the sign, so a negative number gives true.
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("-1048576", val.asString());

  // int32 max
  val = Json::Value(kint32max);

  CHECK_EQUAL(Json::intValue, val.type());

  // 2147483647 is the last value for which isInt_ holds, and it also fits the unsigned types.
  // Together with the uint32 max group, this marks where the 32-bit signed range ends.
  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(kint32max, val.asInt());
  CHECK_EQUAL(kint32max, val.asLargestInt());
  CHECK_EQUAL(kint32max, val.asUInt());
  CHECK_EQUAL(kint32max, val.asLargestUInt());
  // A double has 53 significant bits, so the 31 bits of 2147483647 survive unchanged. A float has
  // only 24, which is why the next check needs a rounded constant.
  CHECK_EQUAL(kint32max, val.asDouble());
  // As a float, 2^31 - 1 rounds up to 2^31.
  CHECK_EQUAL(kfint32max, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("2147483647", val.asString());

  // int32 min
  val = Json::Value(kint32min);

  CHECK_EQUAL(Json::intValue, val.type());

  // -2147483648 is the lowest value for which isInt_ holds. Being negative, it leaves both
  // unsigned flags false.
  checks = IsCheck();
  checks.isInt_ = true;
  checks.isInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(kint32min, val.asInt());
  CHECK_EQUAL(kint32min, val.asLargestInt());
  CHECK_EQUAL(kint32min, val.asDouble());
  // Unlike int32 max, this limit is exact in a float, because -2^31 is a power of two with a sign.
  // The integer limit itself can therefore be the expected value.
  CHECK_EQUAL(kint32min, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("-2147483648", val.asString());

  // uint32 max
  val = Json::Value(kuint32max);

  CHECK_EQUAL(Json::uintValue, val.type());

  // isInt_ stays false because 4294967295 is above 2147483647, while isInt64_ is true because the
  // wider signed type has ample room. This is the group where the two signed predicates first
  // part.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isUInt_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  // Convertibility agrees with isInt_ here: the number is too large for a 32-bit int. For the same
  // reason asInt is not called below.
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));

  // Compared in the 64-bit signed type, where it stays 4294967295.
  CHECK_EQUAL(kuint32max, val.asLargestInt());
  CHECK_EQUAL(kuint32max, val.asUInt());
  CHECK_EQUAL(kuint32max, val.asLargestUInt());
  CHECK_EQUAL(kuint32max, val.asDouble());
  // As a float, 2^32 - 1 rounds up to 2^32.
  CHECK_EQUAL(kfuint32max, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("4294967295", val.asString());

  // 2^40 (signed constructor arg)
  val = Json::Value(Json::Int64(1) << 40);

  // The kind tells signed from unsigned, not 32 from 64 bits: a number of 41 bits still has the
  // type intValue.
  CHECK_EQUAL(Json::intValue, val.type());

  // Only the 64-bit predicates are set. 1099511627776 exceeds both 2147483647 and 4294967295, so
  // isInt_ and isUInt_ must answer false.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  // The value's type is intValue, yet it does not convert to intValue. isConvertibleTo asks
  // whether the number fits the 32-bit range, so type() being equal to a kind does not imply that
  // the conversion to that kind is possible.
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // From here on the groups use asInt64 and asUInt64 in place of asInt and asUInt, because the
  // numbers no longer fit 32 bits.
  CHECK_EQUAL((Json::Int64(1) << 40), val.asInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asUInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestUInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asDouble());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("1099511627776", val.asString());

  // 2^40 (unsigned constructor arg)
  val = Json::Value(Json::UInt64(1) << 40);

  CHECK_EQUAL(Json::uintValue, val.type());

  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // The expected values are written with the signed type although the stored number is unsigned.
  // That is harmless, since 2^40 is positive and the same in both 64-bit types.
  CHECK_EQUAL((Json::Int64(1) << 40), val.asInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asUInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestUInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asDouble());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("1099511627776", val.asString());

  // 2^40 (floating-point constructor arg)
  val = Json::Value(1099511627776.0);

  CHECK_EQUAL(Json::realValue, val.type());

  // A real follows the same range rules as an integer: 2^40 is whole, too large for 32 bits and
  // within 64, so the flags match those of the two integer groups above.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL((Json::Int64(1) << 40), val.asInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asUInt64());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asLargestUInt());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asDouble());
  CHECK_EQUAL((Json::Int64(1) << 40), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // The 13 whole digits fit in the seventeen significant digits a real is printed with, so the
  // text stays in plain form and gains a .0. The 19 digits of 2^63 do not fit and switch to an
  // exponent.
  CHECK_STRING_EQUAL(
      "1099511627776.0",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // -2^40
  val = Json::Value(-(Json::Int64(1) << 40));

  CHECK_EQUAL(Json::intValue, val.type());

  // Of the four range predicates only isInt64_ remains: the number is below -2^31, which rules out
  // isInt_, and its sign rules out both unsigned types.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(-(Json::Int64(1) << 40), val.asInt64());
  CHECK_EQUAL(-(Json::Int64(1) << 40), val.asLargestInt());
  CHECK_EQUAL(-(Json::Int64(1) << 40), val.asDouble());
  CHECK_EQUAL(-(Json::Int64(1) << 40), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("-1099511627776", val.asString());

  // int64 max
  val = Json::Value(kint64max);

  CHECK_EQUAL(Json::intValue, val.type());

  // The largest signed 64-bit number also fits the unsigned type, so both 64-bit flags are set.
  // One more would lose isInt64_, which the next group shows by rounding.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(kint64max, val.asInt64());
  CHECK_EQUAL(kint64max, val.asLargestInt());
  CHECK_EQUAL(kint64max, val.asUInt64());
  CHECK_EQUAL(kint64max, val.asLargestUInt());
  // The limit has 63 significant bits, more than a double's 53, so the conversion gives 2^63. The
  // expected side goes through the same cast and rounds the same way. The float line below works
  // alike.
  CHECK_EQUAL(double(kint64max), val.asDouble());
  CHECK_EQUAL(float(kint64max), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // The text comes from the stored integer with its 19 digits intact, so it must end in 807 and
  // show no rounding through a double.
  CHECK_STRING_EQUAL("9223372036854775807", val.asString());

  // int64 max (floating point constructor). Since int64 max is not exactly
  // representable as a double, the value rounds up to 2^63, which is no
  // longer an int64.
  val = Json::Value(double(kint64max));

  CHECK_EQUAL(Json::realValue, val.type());

  // isInt64_ is missing compared with the group before, because the stored number is now
  // 9223372036854775808, one above the signed limit. It is still whole and below 2^64, so
  // isUInt64_ and isIntegral_ hold.
  checks = IsCheck();
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // The expected value is 2^63, not kint64max, because the rounding took place before the value
  // was built. The shift is done in UInt64 since 2^63 has no signed 64-bit form, and the signed
  // conversions are not called for the same reason.
  CHECK_EQUAL(Json::UInt64(1) << 63, val.asUInt64());
  CHECK_EQUAL(Json::UInt64(1) << 63, val.asLargestUInt());
  CHECK_EQUAL(uint64ToDouble(Json::UInt64(1) << 63), val.asDouble());
  CHECK_EQUAL(float(uint64ToDouble(Json::UInt64(1) << 63)), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // The digits are 2^63 cut to seventeen significant ones: 9223372036854775808 becomes
  // 9.2233720368547758e+18. A platform that prints the exponent as e+018 gives the same text after
  // normalisation.
  CHECK_STRING_EQUAL(
      "9.2233720368547758e+18",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // int64 min
  val = Json::Value(kint64min);

  CHECK_EQUAL(Json::intValue, val.type());

  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(kint64min, val.asInt64());
  CHECK_EQUAL(kint64min, val.asLargestInt());
  // The magnitude is the power of two 2^63, so this cast and the float cast below are exact, in
  // contrast to the ones for int64 max.
  CHECK_EQUAL(double(kint64min), val.asDouble());
  CHECK_EQUAL(float(kint64min), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("-9223372036854775808", val.asString());

  // int64 min (floating point constructor). -2^63 is exact in a double, so
  // the value is still an int64.
  val = Json::Value(double(kint64min));

  CHECK_EQUAL(Json::realValue, val.type());

  // The flags equal those of the integer group before it, which shows that the lower limit behaves
  // differently from the upper one: turning it into a double loses nothing and keeps it in range.
  checks = IsCheck();
  checks.isInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // Going through a double and back returns the exact limit, so the signed 64-bit conversions can
  // be checked against kint64min itself.
  CHECK_EQUAL(kint64min, val.asInt64());
  CHECK_EQUAL(kint64min, val.asLargestInt());
  CHECK_EQUAL(-9223372036854775808.0, val.asDouble());
  CHECK_EQUAL(-9223372036854775808.0, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL(
      "-9.2233720368547758e+18",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // 10^19
  const Json::UInt64 ten_to_19 = 10000000000000000000ULL;
  // 10^19 lies between 2^63, about 9.22 * 10^18, and 2^64, about 1.84 * 10^19. Of the integer
  // types used here, only the unsigned 64-bit one can hold it.
  val = Json::Value(ten_to_19);

  CHECK_EQUAL(Json::uintValue, val.type());

  checks = IsCheck();
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(ten_to_19, val.asUInt64());
  CHECK_EQUAL(ten_to_19, val.asLargestUInt());
  // 10^19 is 2^19 * 5^19, and 5^19 = 19073486328125 needs 45 bits, which fits a double's 53. The
  // double is therefore exact, while a float with 24 bits has to round.
  CHECK_EQUAL(uint64ToDouble(ten_to_19), val.asDouble());
  // As a float, 10^19 rounds to 9999999980506447872.
  CHECK_EQUAL(float(uint64ToDouble(ten_to_19)), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("10000000000000000000", val.asString());

  // 10^19 (double constructor). Note that 10^19 is not exactly representable
  // as a float, but it is as a double.
  val = Json::Value(uint64ToDouble(ten_to_19));

  CHECK_EQUAL(Json::realValue, val.type());

  // Since the double holds 10^19 exactly, the real gets the same flags as the integer: whole, too
  // large for a signed 64-bit integer, and within the unsigned range.
  checks = IsCheck();
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(1e19, val.asDouble());
  CHECK_EQUAL(1e19, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // In exponent form no .0 is added and trailing zeros are dropped, so the text is 1e+19 and not
  // 1.0e+19.
  CHECK_STRING_EQUAL(
      "1e+19",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // uint64 max
  val = Json::Value(kuint64max);

  CHECK_EQUAL(Json::uintValue, val.type());

  // The largest unsigned number still counts as integral. It is the last that does, as the real
  // one above it in the next group shows.
  checks = IsCheck();
  checks.isUInt64_ = true;
  checks.isIntegral_ = true;
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  CHECK_EQUAL(kuint64max, val.asUInt64());
  CHECK_EQUAL(kuint64max, val.asLargestUInt());
  // The limit has 64 significant bits and rounds up to 2^64 as a double. The integer checks and
  // the text in this group stay exact because they do not pass through a double.
  CHECK_EQUAL(uint64ToDouble(kuint64max), val.asDouble());
  CHECK_EQUAL(float(uint64ToDouble(kuint64max)), val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  CHECK_STRING_EQUAL("18446744073709551615", val.asString());

  // uint64 max (floating point constructor). Since uint64 max is not exactly
  // representable as a double, the value rounds up to 2^64, which no 64-bit
  // integer holds.
  val = Json::Value(uint64ToDouble(kuint64max));

  CHECK_EQUAL(Json::realValue, val.type());

  // isIntegral_ stays false although 18446744073709551616 is a whole number. The predicate also
  // requires the value to fit a 64-bit integer, and 2^64 is one past the largest.
  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));

  // No integer conversion is called in this group because 2^64 is out of range for each of them.
  // As a power of two it is exact in both floating types.
  CHECK_EQUAL(18446744073709551616.0, val.asDouble());
  CHECK_EQUAL(18446744073709551616.0, val.asFloat());
  CHECK_EQUAL(true, val.asBool());
  // 18446744073709551616 has twenty digits, and rounding it to seventeen turns ...09551616 into
  // ...09552.
  CHECK_STRING_EQUAL(
      "1.8446744073709552e+19",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));
}

// Reals with a fractional part: conversions to integers truncate toward zero,
// and a real converts to an integer kind only when it lies in that kind's
// range. Then reals near the limits of float and of double.
CASE_FIXTURE(ValueTest, nonIntegers) {
  IsCheck checks;
  Json::Value val;

  // Small positive number
  val = Json::Value(1.5);

  CHECK_EQUAL(Json::realValue, val.type());

  // The fraction alone rules out isIntegral_ and the four range predicates, although 1.5 is well
  // within their ranges.
  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  // Converting is looser than being an integer: 1.5 fails isInt_ but converts to intValue, because
  // only its range matters and the fraction is dropped.
  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(val.isConvertibleTo(Json::realValue));
  CHECK_TRUE(val.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(val.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(1.5, val.asDouble());
  CHECK_EQUAL(1.5, val.asFloat());
  CHECK_EQUAL(1, val.asInt());
  CHECK_EQUAL(1, val.asLargestInt());
  CHECK_EQUAL(1, val.asUInt());
  CHECK_EQUAL(1, val.asLargestUInt());
  CHECK_EQUAL(true, val.asBool());
  CHECK_EQUAL("1.5", val.asString());

  // Small negative number
  val = Json::Value(-1.5);

  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(val.isConvertibleTo(Json::realValue));
  CHECK_TRUE(val.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(val.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  // The sign rules out the unsigned kind here, while the signed kind stays open. asUInt and
  // asLargestUInt are therefore not called below.
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(-1.5, val.asDouble());
  CHECK_EQUAL(-1.5, val.asFloat());
  // Truncation toward zero gives -1, where rounding down would give -2. The positive 1.5 cannot
  // tell these two apart, so this group is needed.
  CHECK_EQUAL(-1, val.asInt());
  CHECK_EQUAL(-1, val.asLargestInt());
  CHECK_EQUAL(true, val.asBool());
  CHECK_EQUAL("-1.5", val.asString());

  // A bit over int32 max
  val = Json::Value(double(kint32max) + 0.5);

  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  // 2147483647.5 is past the signed 32-bit limit but inside the unsigned one, so the conversion to
  // uintValue is allowed.
  CHECK_TRUE(val.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(val.isConvertibleTo(Json::realValue));
  CHECK_TRUE(val.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(val.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  // The range is tested on the number before truncation. Dropping the fraction would give
  // 2147483647, which fits an int, yet half a unit over the limit is enough to refuse.
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(2147483647.5, val.asDouble());
  // The float cannot hold the half or even the unit digit and rounds to 2^31. The expected value
  // is cast in the same way so that both sides carry that rounding.
  CHECK_EQUAL(float(2147483647.5), val.asFloat());
  CHECK_EQUAL(2147483647U, val.asUInt());
  CHECK_EQUAL(2147483647L, val.asLargestInt());
  CHECK_EQUAL(2147483647U, val.asLargestUInt());
  CHECK_EQUAL(true, val.asBool());
  CHECK_EQUAL(
      "2147483647.5",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // A bit under int32 min
  val = Json::Value(double(kint32min) - 0.5);

  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::realValue));
  CHECK_TRUE(val.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(val.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  // The lower limit is just as strict: -2147483648.5 is half a unit below it, so the conversion is
  // refused although truncation would land on the limit itself.
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(-2147483648.5, val.asDouble());
  CHECK_EQUAL(float(-2147483648.5), val.asFloat());
  // Dropping the fraction moves the number up to -2147483648. The shift is done in Int64 because
  // 2^31 does not fit a 32-bit int.
  CHECK_EQUAL(-(Json::Int64(1) << 31), val.asLargestInt());
  CHECK_EQUAL(true, val.asBool());
  CHECK_EQUAL(
      "-2147483648.5",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // A bit over uint32 max
  val = Json::Value(double(kuint32max) + 0.5);

  CHECK_EQUAL(Json::realValue, val.type());

  checks = IsCheck();
  checks.isDouble_ = true;
  checks.isNumeric_ = true;
  CHECK_PRED(checkIs(val, checks));

  CHECK_TRUE(val.isConvertibleTo(Json::realValue));
  CHECK_TRUE(val.isConvertibleTo(Json::booleanValue));
  CHECK_TRUE(val.isConvertibleTo(Json::stringValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::nullValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::intValue));
  // 4294967295.5 is over the unsigned 32-bit limit by half a unit, so neither 32-bit kind accepts
  // it. Only the 64-bit conversions are checked below.
  CHECK_TRUE(!val.isConvertibleTo(Json::uintValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::arrayValue));
  CHECK_TRUE(!val.isConvertibleTo(Json::objectValue));

  CHECK_EQUAL(4294967295.5, val.asDouble());
  CHECK_EQUAL(float(4294967295.5), val.asFloat());
  // Truncation gives 4294967295, written as 2^32 - 1 in 64-bit arithmetic since 2^32 itself needs
  // 33 bits.
  CHECK_EQUAL((Json::Int64(1) << 32) - 1, val.asLargestInt());
  CHECK_EQUAL((Json::UInt64(1) << 32) - Json::UInt64(1), val.asLargestUInt());
  CHECK_EQUAL(true, val.asBool());
  CHECK_EQUAL(
      "4294967295.5",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // Seventeen significant digits are printed.
  val = Json::Value(1.2345678901234);
  // 1.2345678901234 has no exact binary form. Printing seventeen digits exposes the nearest
  // double, so the text ends in 4001 and not in 4.
  CHECK_STRING_EQUAL(
      "1.2345678901234001",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // A whole real keeps its ".0".
  val = Json::Value(2199023255552000.0);
  // The number is 2^41 * 1000, or 2^44 * 125. Since 125 needs only 7 bits, a float holds it
  // exactly despite its sixteen digits.
  CHECK_EQUAL(float(2199023255552000.0f), val.asFloat());
  CHECK_STRING_EQUAL(
      "2199023255552000.0",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // Just above the largest finite float: asFloat rounds down to it rather
  // than overflowing to infinity.
  val = Json::Value(3.402823466385289e38);
  CHECK_EQUAL(float(3.402823466385289e38), val.asFloat());
  // Only asFloat narrows the number. The stored value remains a double, so the text shows the
  // digits it was given.
  CHECK_STRING_EQUAL(
      "3.402823466385289e+38",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));

  // Far beyond any float: only the double and the text are checked.
  val = Json::Value(1.2345678e300);
  CHECK_EQUAL(double(1.2345678e300), val.asDouble());
  // The exponent has three significant digits and no leading zero, so the normalisation must leave
  // it alone, as it does with 1234e+100 in the fixture's own case.
  CHECK_STRING_EQUAL(
      "1.2345678e+300",
      normalizeFloatingPointStr(JsonTest::ToJsonString(val.asString())));
}

// Must run after registerValueKindCases, which registers eight cases, for these two to take
// positions 9 and 10.
void registerValueNumberCases(JsonTest::Runner& runner) {
  // The names given here must match those in the CASE_FIXTURE definitions above, and the order of
  // the two lines sets the order of the two cases. A new case in this group needs its own line
  // here.
  REGISTER_CASE(runner, ValueTest, integers);
  REGISTER_CASE(runner, ValueTest, nonIntegers);
}
