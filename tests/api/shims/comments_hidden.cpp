// Value::hasComment answers false: comments are kept but never seen.
#include <json/json.h>

bool Json::Value::hasComment(Json::CommentPlacement) const { return false; }
