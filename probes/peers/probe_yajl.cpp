// yajl on files, with nothing in between: yajl_parse(handle, data, length)
// and yajl_complete_parse with the default configuration and the
// yajl_integer and yajl_double callbacks, each event printed as it comes
// (i: an integer, d: a double, "name": a member's name, [ ] { } the
// containers), then rejected and yajl's error if it stops. A second line
// gives what yajl_tree_parse makes of the bytes as a C string (it stops at a
// NUL byte and allows comments).
//
//   probe_yajl FILE...
#include "probe_output.h"

#include <yajl/yajl_parse.h>
#include <yajl/yajl_tree.h>

#include <cstring>

namespace {

std::string events;

int onNull(void*) { events += " null"; return 1; }
int onBoolean(void*, int value) { events += value ? " true" : " false"; return 1; }
int onInteger(void*, long long value) {
  events += " i:" + std::to_string(value);
  return 1;
}
int onDouble(void*, double value) { events += " d:" + doubleShown(value); return 1; }
int onString(void*, const unsigned char* bytes, size_t length) {
  events += " " + quotedText(reinterpret_cast<const char*>(bytes), length);
  return 1;
}
int onMapKey(void*, const unsigned char* bytes, size_t length) {
  events += " " + quotedText(reinterpret_cast<const char*>(bytes), length) + ":";
  return 1;
}
int onStartMap(void*) { events += " {"; return 1; }
int onEndMap(void*) { events += " }"; return 1; }
int onStartArray(void*) { events += " ["; return 1; }
int onEndArray(void*) { events += " ]"; return 1; }

const yajl_callbacks callbacks = {onNull, onBoolean, onInteger, onDouble,
                                  nullptr, onString, onStartMap, onMapKey,
                                  onEndMap, onStartArray, onEndArray};

} // namespace

int main(int argc, char** argv) {
  return probeFiles(argc, argv, "probe_yajl FILE...", [](const std::string& bytes) {
    events.clear();
    yajl_handle handle = yajl_alloc(&callbacks, nullptr, nullptr);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    yajl_status status = yajl_parse(handle, data, bytes.size());
    if (status == yajl_status_ok) status = yajl_complete_parse(handle);
    if (status == yajl_status_ok) {
      std::printf("accepted\n ");
    } else {
      unsigned char* message = yajl_get_error(handle, 0, data, bytes.size());
      std::string text = reinterpret_cast<const char*>(message);
      yajl_free_error(handle, message);
      while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
      std::printf("rejected: %s\n  events before:", shown(text).c_str());
    }
    if (events.size() > 2000) events = events.substr(0, 2000) + " ...";
    std::printf("%s\n", events.c_str());
    yajl_free(handle);
    // yajl_tree_free recurses: on a document deeper than the stack holds
    // (300000 levels on 8 MB) it crashes, and the probe with it, after the
    // line above.
    char error[256];
    yajl_val tree = yajl_tree_parse(bytes.c_str(), error, sizeof error);
    std::printf("  yajl_tree_parse: %s\n",
                tree ? "accepted" : ("rejected: " + shown(error, std::strlen(error))).c_str());
    yajl_tree_free(tree);
  });
}
