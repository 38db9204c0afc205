// Parsed values carry no byte offsets: both accessors answer 0.
#include <json/json.h>

ptrdiff_t Json::Value::getOffsetStart() const { return 0; }

ptrdiff_t Json::Value::getOffsetLimit() const { return 0; }
