// RapidJSON on files, with nothing in between: Document::Parse(data, length)
// with the default flags. Prints accepted and the value (numbers as i: for
// Int64/Uint64, d: for a double, members in the document's order, every one
// of a repeated name), or rejected and the error.
//
//   probe_rapidjson FILE...
#include "probe_output.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace {

std::string text(const rapidjson::Value& value, int depth = 0) {
  // Deeper levels are not printed: the printing recurses.
  if (depth > 1000) return "...";
  if (value.IsNull()) return "null";
  if (value.IsBool()) return value.GetBool() ? "true" : "false";
  if (value.IsInt64()) return "i:" + std::to_string(value.GetInt64());
  if (value.IsUint64()) return "i:" + std::to_string(value.GetUint64());
  if (value.IsNumber()) return "d:" + doubleShown(value.GetDouble());
  if (value.IsString()) return quotedText(value.GetString(), value.GetStringLength());
  std::string out;
  if (value.IsArray()) {
    out = "[";
    for (const auto& element : value.GetArray())
      out += (out.size() > 1 ? "," : "") + text(element, depth + 1);
    return out + "]";
  }
  out = "{";
  for (const auto& member : value.GetObject())
    out += (out.size() > 1 ? "," : "") +
           quotedText(member.name.GetString(), member.name.GetStringLength()) +
           ":" + text(member.value, depth + 1);
  return out + "}";
}

} // namespace

int main(int argc, char** argv) {
  return probeFiles(argc, argv, "probe_rapidjson FILE...",
                    [](const std::string& bytes) {
    rapidjson::Document document;
    document.Parse(bytes.data(), bytes.size());
    if (document.HasParseError()) {
      std::printf("rejected: %s (offset %zu)\n",
                  rapidjson::GetParseError_En(document.GetParseError()),
                  document.GetErrorOffset());
      return;
    }
    std::printf("accepted\n  %s\n", text(document).c_str());
  });
}
