// StreamWriterBuilder ignores its emitUTF8 setting.
#include "../../deviations/original.h"

#include <json/json.h>

Json::StreamWriter* Json::StreamWriterBuilder::newStreamWriter() const {
  using Fn = Json::StreamWriter* (*)(const Json::StreamWriterBuilder*);
  static const Fn original =
      originalFunction<Fn>("_ZNK4Json19StreamWriterBuilder15newStreamWriterEv");
  Json::StreamWriterBuilder changed(*this);
  changed["emitUTF8"] = false;
  return original(&changed);
}
