// Value::insert appends, whatever index it is given.
#include <json/json.h>

#include <utility>

bool Json::Value::insert(ArrayIndex, const Json::Value& newValue) {
  append(newValue);
  return true;
}

bool Json::Value::insert(ArrayIndex, Json::Value&& newValue) {
  append(std::move(newValue));
  return true;
}
