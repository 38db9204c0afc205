// Accessors of Json::Value that misreport a few marked values, so that the
// library's tree reads differently from the document at a known place:
// - asDouble: 1.5 reads as the next double above it;
// - asInt64: 77 reads as 78;
// - getString: a string starting "cut" loses its last byte;
// - find: a member named "hidden" is never found.
// Everything else is handed to the library's own definitions.
#include "../../deviations/original.h"

#include <json/value.h>

#include <cmath>
#include <cstring>

double Json::Value::asDouble() const {
  using AsDouble = double (*)(const Json::Value*);
  static const AsDouble original =
      originalFunction<AsDouble>("_ZNK4Json5Value8asDoubleEv");
  const double value = original(this);
  return value == 1.5 ? std::nextafter(value, 2.0) : value;
}

Json::Int64 Json::Value::asInt64() const {
  using AsInt64 = Json::Int64 (*)(const Json::Value*);
  static const AsInt64 original =
      originalFunction<AsInt64>("_ZNK4Json5Value7asInt64Ev");
  const Json::Int64 value = original(this);
  return value == 77 ? 78 : value;
}

bool Json::Value::getString(char const** begin, char const** end) const {
  using GetString = bool (*)(const Json::Value*, char const**, char const**);
  static const GetString original =
      originalFunction<GetString>("_ZNK4Json5Value9getStringEPPKcS3_");
  if (!original(this, begin, end)) return false;
  if (*end - *begin >= 3 && std::memcmp(*begin, "cut", 3) == 0) --*end;
  return true;
}

Json::Value const* Json::Value::find(char const* begin, char const* end) const {
  using Find = Json::Value const* (*)(const Json::Value*, char const*,
                                      char const*);
  static const Find original =
      originalFunction<Find>("_ZNK4Json5Value4findEPKcS2_");
  if (end - begin == 6 && std::memcmp(begin, "hidden", 6) == 0) return nullptr;
  return original(this, begin, end);
}
