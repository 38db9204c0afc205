// Readers that refuse a document whose array, a member of an object, holds
// a null followed by the string "\u001F" (planted::controlAfterNullSteps).
#include "combinations.h"
#include "planted_reader.h"

namespace {

bool check(const char* begin, const char* end, const Json::Value& root,
           Json::String* errors) {
  if (planted::controlAfterNullSteps(root, false, begin, end) ==
      planted::kControlAfterNullSteps)
    return planted::refuse(errors, "Planted: escaped control character after a null");
  return true;
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return planted::newPlantedReader(this, check);
}
