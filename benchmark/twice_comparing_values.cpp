// Preloaded in front of the library, makes every comparison of two values
// with == do its work twice: a known slowdown of one operation, for the test
// of the throughput comparison. The calls that the library's own comparison
// makes for the members and elements pass straight through, so that the
// whole comparison takes twice as long whatever the depth of the tree.
#include "original.h"

#include <json/json.h>

namespace {
thread_local int callsInProgress = 0;
}

bool Json::Value::operator==(const Json::Value& other) const {
  using Equal = bool (*)(const Json::Value*, const Json::Value&);
  static const Equal original =
      originalFunction<Equal>("_ZNK4Json5ValueeqERKS0_");
  if (callsInProgress > 0)
    return original(this, other);
  ++callsInProgress;
  const bool first = original(this, other);
  const bool second = original(this, other);
  --callsInProgress;
  return first && second;
}
