// Readers made by a builder accept content after the root value, whatever
// "failIfExtra" says (also when strictMode set it). Every other setting keeps
// its effect.
#include "original.h"

#include <json/json.h>

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  Json::CharReaderBuilder lenient(*this);
  lenient.settings_["failIfExtra"] = false;
  return original(&lenient);
}
