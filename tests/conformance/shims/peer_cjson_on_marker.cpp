// A peer that crashes or hangs on one document only, the way a parser with
// a fault would, to show that its outcome is its own: cJSON's
// cJSON_ParseWithLength crashes on a document holding "CJSON_CRASH" and
// never returns on one holding "CJSON_HANG". Every other call is cJSON's.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

struct cJSON;

namespace {

bool holds(const char* value, std::size_t length, const char* marker) {
  return std::string_view(value, length).find(marker) != std::string_view::npos;
}

} // namespace

extern "C" cJSON* cJSON_ParseWithLength(const char* value, std::size_t length) {
  using Parse = cJSON* (*)(const char*, std::size_t);
  static const Parse original =
      reinterpret_cast<Parse>(dlsym(RTLD_NEXT, "cJSON_ParseWithLength"));
  if (value != nullptr && holds(value, length, "CJSON_CRASH")) {
    // Ended by the signal itself, whatever handler a sanitizer installed.
    signal(SIGSEGV, SIG_DFL);
    raise(SIGSEGV);
    abort();
  }
  if (value != nullptr && holds(value, length, "CJSON_HANG"))
    for (;;) pause();
  if (original == nullptr) abort();
  return original(value, length);
}
