// Both kinds of iterator find a container empty: end() is where begin() is.
// No iteration then ever steps onto an element past the last one.
#include <json/json.h>

Json::Value::iterator Json::Value::end() { return begin(); }

Json::Value::const_iterator Json::Value::end() const { return begin(); }
