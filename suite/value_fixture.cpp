/*
 * Builds the sample values shared by the ValueTest cases and implements the checks those cases
 * call. The constructor prepares samples of the various kinds, while the checks work only on their
 * arguments and report through the CHECK macros. Member counting runs in two stages, first through
 * a mutable reference and then through a const one, so that both iterator types are walked. The
 * comparison checks try the operators with the operands in both orders. Normalizing float text
 * stands apart: it returns a string and checks nothing.
 */
#include "value_fixture.h"

// A double has 53 bits of precision, so larger integers may be rounded: 9007199254740993 becomes
// 9007199254740992.
double uint64ToDouble(Json::UInt64 value) { return static_cast<double>(value); }

ValueTest::ValueTest()
    : null_(Json::nullValue), emptyArray_(Json::arrayValue),
      emptyObject_(Json::objectValue), integer_(123456789),
      unsignedInteger_(34567890u),
      smallUnsignedInteger_(Json::Value::UInt(Json::Value::maxInt)),
      real_(1234.56789), float_(0.00390625), emptyString_(""),
      string1_("a"), string_("sometext with space"), true_(true),
      false_(false) {
  // append and the string key turn null values into containers, giving [1234] and {"id": 1234}.
  array1_.append(1234);
  object1_["id"] = 1234;
}

// All flags start false, so a case sets only those it expects to be true, and a predicate that is
// unexpectedly true fails the check.
ValueTest::IsCheck::IsCheck()
    : isObject_(false), isArray_(false), isBool_(false), isString_(false),
      isNull_(false), isInt_(false), isInt64_(false), isUInt_(false),
      isUInt64_(false), isIntegral_(false), isDouble_(false),
      isNumeric_(false) {}

// The predicates overlap, so one value can need several flags: the int 1 is also an Int64, UInt,
// UInt64, integral, double and numeric.
void ValueTest::checkIs(const Json::Value& value, const IsCheck& check) {
  CHECK_EQUAL(check.isObject_, value.isObject());
  CHECK_EQUAL(check.isArray_, value.isArray());
  CHECK_EQUAL(check.isBool_, value.isBool());
  CHECK_EQUAL(check.isDouble_, value.isDouble());
  CHECK_EQUAL(check.isInt_, value.isInt());
  CHECK_EQUAL(check.isUInt_, value.isUInt());
  CHECK_EQUAL(check.isIntegral_, value.isIntegral());
  CHECK_EQUAL(check.isNumeric_, value.isNumeric());
  CHECK_EQUAL(check.isString_, value.isString());
  CHECK_EQUAL(check.isNull_, value.isNull());
  CHECK_EQUAL(check.isInt64_, value.isInt64());
  CHECK_EQUAL(check.isUInt64_, value.isUInt64());
}

// The reference is non-const so that begin and end yield mutable iterators. size() and the number
// of steps walked must both match the expected count.
void ValueTest::checkMemberCount(Json::Value& value,
                                 unsigned int expectedCount) {
  CHECK_EQUAL(expectedCount, value.size());

  unsigned int count = 0;
  Json::Value::iterator itEnd = value.end();
  for (Json::Value::iterator it = value.begin(); it != itEnd; ++it) {
    ++count;
  }
  CHECK_EQUAL(expectedCount, count) << "Json::Value::iterator";

  CHECK_PRED(checkConstMemberCount(value, expectedCount));
}

void ValueTest::checkConstMemberCount(const Json::Value& value,
                                      unsigned int expectedCount) {
  unsigned int count = 0;
  Json::Value::const_iterator itEnd = value.end();
  for (Json::Value::const_iterator it = value.begin(); it != itEnd; ++it) {
    ++count;
  }
  CHECK_EQUAL(expectedCount, count) << "Json::Value::const_iterator";
}

// Checking both operand orders catches an operator that is right one way round only.
void ValueTest::checkIsLess(const Json::Value& x, const Json::Value& y) {
  CHECK_TRUE(x < y);
  CHECK_TRUE(y > x);
  CHECK_TRUE(x <= y);
  CHECK_TRUE(y >= x);
  CHECK_TRUE(!(x == y));
  CHECK_TRUE(!(y == x));
  CHECK_TRUE(!(x >= y));
  CHECK_TRUE(!(y <= x));
  CHECK_TRUE(!(x > y));
  CHECK_TRUE(!(y < x));
  CHECK_TRUE(x.compare(y) < 0);
  CHECK_TRUE(y.compare(x) >= 0);
}

// Equality must also satisfy <= and >= and rule out < and >, in both operand orders.
void ValueTest::checkIsEqual(const Json::Value& x, const Json::Value& y) {
  CHECK_TRUE(x == y);
  CHECK_TRUE(y == x);
  CHECK_TRUE(x <= y);
  CHECK_TRUE(y <= x);
  CHECK_TRUE(x >= y);
  CHECK_TRUE(y >= x);
  CHECK_TRUE(!(x < y));
  CHECK_TRUE(!(y < x));
  CHECK_TRUE(!(x > y));
  CHECK_TRUE(!(y > x));
  CHECK_TRUE(x.compare(y) == 0);
  CHECK_TRUE(y.compare(x) == 0);
}

// Strips leading zeroes from the exponent, because C libraries differ in how many they print. For
// "1.5e+007" the letter is at index 3 and the digits start at 5; the first non-zero digit is at 7,
// giving "1.5e+7". Text without an exponent letter comes back unchanged.
std::string ValueTest::normalizeFloatingPointStr(const std::string& s) {
  const std::string::size_type index = s.find_last_of("eE");
  if (index == std::string::npos)
    return s;
  // Past a final exponent letter, s[index + 1] is the terminating zero.
  const std::string::size_type hasSign =
      (s[index + 1] == '+' || s[index + 1] == '-') ? 1 : 0;
  const std::string::size_type exponentStartIndex = index + 1 + hasSign;
  const std::string normalized = s.substr(0, exponentStartIndex);
  const std::string::size_type indexDigit =
      s.find_first_not_of('0', exponentStartIndex);
  // Stays "0" when the exponent is all zeroes or has no digits: "1e+00" becomes "1e+0" and "1e"
  // becomes "1e0".
  std::string exponent = "0";
  if (indexDigit != std::string::npos)
    exponent = s.substr(indexDigit);
  return normalized + exponent;
}
