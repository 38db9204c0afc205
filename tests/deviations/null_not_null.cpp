// Json::Value::isNull answers false for every value, null included.
#include <json/json.h>

bool Json::Value::isNull() const { return false; }
