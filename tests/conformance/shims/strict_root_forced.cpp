// A reader builder that ignores "strictRoot": false, as a patched library
// might. Every reader it makes refuses a value other than an array or an
// object at the top, so documents such as "42" change from accepted to
// rejected under the rfc8259 and default profiles; nothing else changes.
#include "../../deviations/original.h"

#include <json/json.h>

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  Json::CharReaderBuilder forced(*this);
  forced.settings_["strictRoot"] = true;
  return original(&forced);
}
