// parseFromStream refuses every stream, without a message.
#include <json/json.h>

bool Json::parseFromStream(const Json::CharReader::Factory&, Json::IStream&,
                           Json::Value*, Json::String* errs) {
  if (errs != nullptr) errs->clear();
  return false;
}
