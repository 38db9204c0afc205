// A writer that drops the sign of an integer below -2^53 held, beside [] and
// true, by an object in an array that is itself a member of an object, at
// depth 4 or deeper (planted::negativeIntegerSteps). Every other value is
// written by the library as it is.
#include "../../tests/deviations/original.h"
#include "combinations.h"

#include <json/writer.h>

Json::String Json::writeString(const Json::StreamWriter::Factory& factory,
                               const Json::Value& root) {
  using WriteString = Json::String (*)(const Json::StreamWriter::Factory&,
                                       const Json::Value&);
  static const WriteString original = originalFunction<WriteString>(
      "_ZN4Json11writeStringB5cxx11ERKNS_12StreamWriter7FactoryERKNS_5ValueE");
  if (planted::negativeIntegerSteps(root, 1, false) != planted::kNegativeIntegerSteps)
    return original(factory, root);
  // The same place in a copy, which the library then writes.
  Json::Value copy = root;
  const Json::Value* inCopy = nullptr;
  planted::negativeIntegerSteps(copy, 1, false, &inCopy);
  const Json::Int64 negative = inCopy->asInt64();
  *const_cast<Json::Value*>(inCopy) =
      Json::Value(Json::UInt64(0) - static_cast<Json::UInt64>(negative));
  return original(factory, copy);
}
