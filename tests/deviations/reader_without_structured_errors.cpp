// The classic reader still fails on bad input and formats its messages, but
// its structured error list stays empty.
#include <json/json.h>

std::vector<Json::Reader::StructuredError>
Json::Reader::getStructuredErrors() const {
  return {};
}
