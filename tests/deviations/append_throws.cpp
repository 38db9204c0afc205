// Json::Value::append throws a standard exception. The value fixture appends
// to one of its members in its constructor, so every ValueTest case fails to
// be built; each must still be listed and reported under its own name.
#include <json/json.h>

#include <stdexcept>

Json::Value& Json::Value::append(const Json::Value&) {
  throw std::runtime_error("append refused by the deviation shim");
}

Json::Value& Json::Value::append(Json::Value&&) {
  throw std::runtime_error("append refused by the deviation shim");
}
