// cJSON on files, with nothing in between: cJSON_ParseWithLength(data,
// length). Prints accepted and the value (d: for valuedouble, the only
// number it holds; strings and names as the C strings it keeps; every member
// of a repeated name), or rejected and the offset of cJSON_GetErrorPtr().
//
//   probe_cjson FILE...
#include "probe_output.h"

#include <cjson/cJSON.h>

#include <cstring>

namespace {

std::string text(const cJSON* value, int depth = 0) {
  // Deeper levels are not printed: the printing recurses.
  if (depth > 1000) return "...";
  if (cJSON_IsNull(value)) return "null";
  if (cJSON_IsTrue(value)) return "true";
  if (cJSON_IsFalse(value)) return "false";
  if (cJSON_IsNumber(value)) return "d:" + doubleShown(value->valuedouble);
  if (cJSON_IsString(value))
    return quotedText(value->valuestring, std::strlen(value->valuestring));
  const bool array = cJSON_IsArray(value);
  std::string out = array ? "[" : "{";
  for (const cJSON* child = value->child; child; child = child->next) {
    if (out.size() > 1) out += ",";
    if (!array) out += quotedText(child->string, std::strlen(child->string)) + ":";
    out += text(child, depth + 1);
  }
  return out + (array ? "]" : "}");
}

} // namespace

int main(int argc, char** argv) {
  return probeFiles(argc, argv, "probe_cjson FILE...", [](const std::string& bytes) {
    cJSON* root = cJSON_ParseWithLength(bytes.data(), bytes.size());
    if (!root) {
      const char* where = cJSON_GetErrorPtr();
      std::printf("rejected (offset %td)\n", where ? where - bytes.data() : -1);
      return;
    }
    std::printf("accepted\n  %s\n", text(root).c_str());
    cJSON_Delete(root);
  });
}
