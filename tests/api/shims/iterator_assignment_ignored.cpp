// Assigning an iterator leaves it where it was.
#include <json/json.h>

void Json::ValueIteratorBase::copy(const Json::ValueIteratorBase&) {}
