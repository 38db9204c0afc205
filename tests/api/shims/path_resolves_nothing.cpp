// Path::resolve finds nothing: every path resolves to null.
#include <json/json.h>

const Json::Value& Json::Path::resolve(const Json::Value&) const {
  return Json::Value::nullSingleton();
}
