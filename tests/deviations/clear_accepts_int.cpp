// Json::Value::clear leaves an integer as it is instead of refusing it.
#include "original.h"

#include <json/json.h>

void Json::Value::clear() {
  if (type() == Json::intValue)
    return;
  using Clear = void (*)(Json::Value*);
  static const Clear original = originalFunction<Clear>("_ZN4Json5Value5clearEv");
  original(this);
}
