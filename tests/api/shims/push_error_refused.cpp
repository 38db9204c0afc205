// Reader::pushError refuses every error it is given.
#include <json/json.h>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

bool Json::Reader::pushError(const Json::Value&, const Json::String&) {
  return false;
}

bool Json::Reader::pushError(const Json::Value&, const Json::String&,
                             const Json::Value&) {
  return false;
}
