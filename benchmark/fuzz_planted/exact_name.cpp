// Readers that refuse a document holding, in an object that is an element
// of an array, a negative real under the name "scale"
// (planted::exactNameSteps).
#include "combinations.h"
#include "planted_reader.h"

namespace {

bool check(const char*, const char*, const Json::Value& root, Json::String* errors) {
  if (planted::exactNameSteps(root, false) == planted::kExactNameSteps)
    return planted::refuse(errors, "Planted: negative real under an exact name");
  return true;
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return planted::newPlantedReader(this, check);
}
