// Readers made by a builder nest as deep as the library's default allows,
// however low "stackLimit" was set. Every other setting keeps its effect.
#include "original.h"

#include <json/json.h>

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  Json::Value defaults;
  Json::CharReaderBuilder::setDefaults(&defaults);
  Json::CharReaderBuilder unlimited(*this);
  unlimited.settings_["stackLimit"] = defaults["stackLimit"];
  return original(&unlimited);
}
