// jansson on files, with nothing in between: json_loadb(data, length, 0,
// &error). Prints accepted and the value (i: for JSON_INTEGER, d: for
// JSON_REAL, members in the object's order), or rejected and jansson's
// error. --any passes JSON_DECODE_ANY instead, which takes any value at the
// top.
//
//   probe_jansson [--any] FILE...
#include "probe_output.h"

#include <jansson.h>

#include <cstring>

namespace {

std::string text(json_t* value, int depth = 0) {
  // Deeper levels are not printed: the printing recurses.
  if (depth > 1000) return "...";
  switch (json_typeof(value)) {
  case JSON_NULL: return "null";
  case JSON_TRUE: return "true";
  case JSON_FALSE: return "false";
  case JSON_INTEGER: return "i:" + std::to_string(json_integer_value(value));
  case JSON_REAL: return "d:" + doubleShown(json_real_value(value));
  case JSON_STRING:
    return quotedText(json_string_value(value), json_string_length(value));
  case JSON_ARRAY: {
    std::string out = "[";
    for (size_t i = 0; i < json_array_size(value); ++i)
      out += (i ? "," : "") + text(json_array_get(value, i), depth + 1);
    return out + "]";
  }
  case JSON_OBJECT: {
    std::string out = "{";
    const char* key;
    size_t length;
    json_t* member;
    json_object_keylen_foreach(value, key, length, member) {
      out += (out.size() > 1 ? "," : "") + quotedText(key, length) + ":" + text(member, depth + 1);
    }
    return out + "}";
  }
  }
  return "?";
}

} // namespace

int main(int argc, char** argv) {
  size_t flags = 0;
  if (argc > 1 && std::strcmp(argv[1], "--any") == 0) {
    flags = JSON_DECODE_ANY;
    --argc;
    ++argv;
  }
  return probeFiles(argc, argv, "probe_jansson [--any] FILE...",
                    [flags](const std::string& bytes) {
    json_error_t error;
    json_t* root = json_loadb(bytes.data(), bytes.size(), flags, &error);
    if (!root) {
      std::printf("rejected: %s (position %d)\n",
                  shown(error.text, std::strlen(error.text)).c_str(), error.position);
      return;
    }
    std::printf("accepted\n  %s\n", text(root).c_str());
    json_decref(root);
  });
}
