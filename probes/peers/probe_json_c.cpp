// json-c on files, with nothing in between: json_tokener_parse_ex on a
// json_tokener_new() tokener with JSON_TOKENER_STRICT, the length counting
// the NUL after the bytes; then whether every byte was read. Prints accepted
// and the value (i: for json_type_int, as int64 or past it uint64; d: for
// json_type_double; members in the object's order), or rejected and
// json-c's error. --lenient leaves JSON_TOKENER_STRICT out (json-c's
// default, which json_tokener_parse uses).
//
//   probe_json_c [--lenient] FILE...
#include "probe_output.h"

#include <json-c/json.h>

#include <cstdint>
#include <cstring>

namespace {

std::string text(json_object* value, int depth = 0) {
  // Deeper levels are not printed: the printing recurses.
  if (depth > 1000) return "...";
  switch (json_object_get_type(value)) {
  case json_type_null: return "null";
  case json_type_boolean: return json_object_get_boolean(value) ? "true" : "false";
  case json_type_int: {
    const int64_t number = json_object_get_int64(value);
    if (number == INT64_MAX)
      return "i:" + std::to_string(json_object_get_uint64(value));
    return "i:" + std::to_string(number);
  }
  case json_type_double: return "d:" + doubleShown(json_object_get_double(value));
  case json_type_string:
    return quotedText(json_object_get_string(value),
                      json_object_get_string_len(value));
  case json_type_array: {
    std::string out = "[";
    for (size_t i = 0; i < json_object_array_length(value); ++i)
      out += (i ? "," : "") + text(json_object_array_get_idx(value, i), depth + 1);
    return out + "]";
  }
  case json_type_object: {
    std::string out = "{";
    json_object_object_foreach(value, name, member) {
      out += (out.size() > 1 ? "," : "") +
             quotedText(name, std::strlen(name)) + ":" + text(member, depth + 1);
    }
    return out + "}";
  }
  }
  return "?";
}

} // namespace

int main(int argc, char** argv) {
  int flags = JSON_TOKENER_STRICT;
  if (argc > 1 && std::strcmp(argv[1], "--lenient") == 0) {
    flags = 0;
    --argc;
    ++argv;
  }
  return probeFiles(argc, argv, "probe_json_c [--lenient] FILE...",
                    [flags](const std::string& bytes) {
    json_tokener* tokener = json_tokener_new();
    json_tokener_set_flags(tokener, flags);
    json_object* root = json_tokener_parse_ex(
        tokener, bytes.c_str(), static_cast<int>(bytes.size()) + 1);
    const json_tokener_error error = json_tokener_get_error(tokener);
    const size_t end = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    if (error != json_tokener_success) {
      std::printf("rejected: %s (offset %zu)\n", json_tokener_error_desc(error), end);
    } else if (end < bytes.size()) {
      std::printf("rejected: bytes after the value (offset %zu)\n", end);
    } else {
      std::printf("accepted\n  %s\n", text(root).c_str());
    }
    json_object_put(root);
  });
}
