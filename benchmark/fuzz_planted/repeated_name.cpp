// Readers that throw on a document whose object, an element of a long
// array, gives a name twice beside {} and false (planted::repeatedNameSteps),
// as if the library's duplicate handling failed there.
#include "combinations.h"
#include "planted_reader.h"

#include <json/value.h>

namespace {

bool check(const char* begin, const char* end, const Json::Value& root, Json::String*) {
  if (planted::repeatedNameSteps(root, 1, begin, end) == planted::kRepeatedNameSteps)
    throw Json::RuntimeError("Planted: name repeated in an object of a long array");
  return true;
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return planted::newPlantedReader(this, check);
}
