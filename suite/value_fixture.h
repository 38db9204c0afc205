// The fixture of every "ValueTest/" case: fifteen sample values and the
// shared checks that the cases call through CHECK_PRED.
#ifndef SUITE_VALUE_FIXTURE_H_INCLUDED
#define SUITE_VALUE_FIXTURE_H_INCLUDED

#include <jsontest.h>

#include <string>

// The suite's names for the library's own limits, read from the library.
inline const Json::Int& kint32max = Json::Value::maxInt;
inline const Json::Int& kint32min = Json::Value::minInt;
inline const Json::UInt& kuint32max = Json::Value::maxUInt;
inline const Json::Int64& kint64max = Json::Value::maxInt64;
inline const Json::Int64& kint64min = Json::Value::minInt64;
inline const Json::UInt64& kuint64max = Json::Value::maxUInt64;

// The double nearest to value (ties to even).
double uint64ToDouble(Json::UInt64 value);

struct ValueTest : JsonTest::TestCase {
  Json::Value null_;
  Json::Value emptyArray_;
  Json::Value emptyObject_;
  Json::Value integer_;
  Json::Value unsignedInteger_;
  Json::Value smallUnsignedInteger_;
  Json::Value real_;
  Json::Value float_;
  Json::Value array1_;
  Json::Value object1_;
  Json::Value emptyString_;
  Json::Value string1_;
  Json::Value string_;
  Json::Value true_;
  Json::Value false_;

  ValueTest();

  // Expected answers of the twelve kind predicates; all false at first.
  struct IsCheck {
    IsCheck();

    bool isObject_;
    bool isArray_;
    bool isBool_;
    bool isString_;
    bool isNull_;
    bool isInt_;
    bool isInt64_;
    bool isUInt_;
    bool isUInt64_;
    bool isIntegral_;
    bool isDouble_;
    bool isNumeric_;
  };

  void checkIs(const Json::Value& value, const IsCheck& check);

  void checkMemberCount(Json::Value& value, unsigned int expectedCount);

  void checkConstMemberCount(const Json::Value& value,
                             unsigned int expectedCount);

  void checkIsLess(const Json::Value& x, const Json::Value& y);

  void checkIsEqual(const Json::Value& x, const Json::Value& y);

  // Drops the leading zeros of the exponent of a number's text, so that
  // texts compare alike whatever exponent width the platform prints.
  static std::string normalizeFloatingPointStr(const std::string& s);
};

#endif // SUITE_VALUE_FIXTURE_H_INCLUDED
