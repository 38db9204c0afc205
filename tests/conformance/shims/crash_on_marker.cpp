// A library that crashes in one place only, chosen by a marker in the
// document, the way a reader or writer with a memory fault would:
// - "CRASH_rfc8259", "CRASH_strict", "CRASH_default": the builder's reader
//   crashes when its settings are that profile's (the profile is told from
//   "allowComments" and "strictRoot", which tell the three apart);
// - "CRASH_legacy": the classic Json::Reader crashes;
// - "CRASH_WRITER": Json::writeString crashes on a value holding that string.
// Every other call is handed to the library's own definitions.
#include "wrapped_reader.h"

#include <json/json.h>

#include <signal.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

[[noreturn]] void crash() {
  // Ended by the signal itself, whatever handler a sanitizer installed.
  signal(SIGSEGV, SIG_DFL);
  raise(SIGSEGV);
  abort();
}

void crashOnMarker(const char* begin, const char* end, const std::string& marker) {
  if (std::search(begin, end, marker.begin(), marker.end()) != end) crash();
}

const char* profileOf(const Json::Value& settings) {
  if (settings["allowComments"].asBool()) return "default";
  return settings["strictRoot"].asBool() ? "strict" : "rfc8259";
}

bool holdsWriterMarker(const Json::Value& value) {
  if (value.isString()) return value.asString() == "CRASH_WRITER";
  for (const Json::Value& element : value)
    if (holdsWriterMarker(element)) return true;
  return false;
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  const std::string marker = std::string("CRASH_") + profileOf(settings_);
  return shim::newWrappedReader(
      this, [marker](const char* begin, const char* end) { crashOnMarker(begin, end, marker); });
}

bool Json::Reader::parse(const char* begin, const char* end, Json::Value& root,
                         bool collectComments) {
  using Parse = bool (*)(Json::Reader*, const char*, const char*, Json::Value&,
                         bool);
  static const Parse original =
      originalFunction<Parse>("_ZN4Json6Reader5parseEPKcS2_RNS_5ValueEb");
  crashOnMarker(begin, end, "CRASH_legacy");
  return original(this, begin, end, root, collectComments);
}

Json::String Json::writeString(const Json::StreamWriter::Factory& factory,
                               const Json::Value& root) {
  using WriteString =
      Json::String (*)(const Json::StreamWriter::Factory&, const Json::Value&);
  static const WriteString original = originalFunction<WriteString>(
      "_ZN4Json11writeStringB5cxx11ERKNS_12StreamWriter7FactoryERKNS_5ValueE");
  if (holdsWriterMarker(root)) crash();
  return original(factory, root);
}
