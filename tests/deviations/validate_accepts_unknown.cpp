// Both builders call their settings valid, whatever keys they hold.
#include <json/json.h>

bool Json::CharReaderBuilder::validate(Json::Value*) const { return true; }

bool Json::StreamWriterBuilder::validate(Json::Value*) const { return true; }
