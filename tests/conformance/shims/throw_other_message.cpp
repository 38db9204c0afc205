// The library's runtime errors thrown with another message, as a patched
// build might word them: a document that threw still throws, under the
// same profiles, but its kind is another.
#include <json/json.h>

namespace Json {

[[noreturn]] void throwRuntimeError(const String& /*message*/) {
  throw RuntimeError("Nesting too deep (patched build)");
}

} // namespace Json
