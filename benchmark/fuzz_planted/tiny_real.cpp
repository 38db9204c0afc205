// Readers that refuse a document holding, in one object deep inside an
// array, a real below 1e-5 beside a null, an empty array and a negative
// integer (planted::tinyRealSteps).
#include "combinations.h"
#include "planted_reader.h"

namespace {

bool check(const char*, const char*, const Json::Value& root, Json::String* errors) {
  if (planted::tinyRealSteps(root, 1, false) == planted::kTinyRealSteps)
    return planted::refuse(errors, "Planted: tiny real in a deep object");
  return true;
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return planted::newPlantedReader(this, check);
}
