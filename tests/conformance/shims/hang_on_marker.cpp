// Readers that never return on a document holding the bytes "HANG" (or
// those of HANG_MARKER, when set), the way a reader caught in an endless loop
// would; every other document is read as usual. Both the builder's readers
// and the classic Json::Reader.
#include "wrapped_reader.h"

#include <json/json.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void hangOnMarker(const char* begin, const char* end) {
  static const char* const chosen = std::getenv("HANG_MARKER");
  static const std::string marker = chosen != nullptr && *chosen ? chosen : "HANG";
  if (std::search(begin, end, marker.begin(), marker.end()) == end) return;
  for (;;) pause();
}

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return shim::newWrappedReader(this, hangOnMarker);
}

bool Json::Reader::parse(const char* begin, const char* end, Json::Value& root,
                         bool collectComments) {
  using Parse = bool (*)(Json::Reader*, const char*, const char*, Json::Value&,
                         bool);
  static const Parse original =
      originalFunction<Parse>("_ZN4Json6Reader5parseEPKcS2_RNS_5ValueEb");
  hangOnMarker(begin, end);
  return original(this, begin, end, root, collectComments);
}
