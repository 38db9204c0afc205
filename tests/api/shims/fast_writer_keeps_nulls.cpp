// FastWriter::dropNullPlaceholders is ignored.
#include <json/json.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void Json::FastWriter::dropNullPlaceholders() {}
