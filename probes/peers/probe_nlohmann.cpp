// nlohmann/json on files, with nothing in between: json::parse(begin, end)
// with its defaults. Prints accepted and the value (i: for number_integer
// and number_unsigned, d: for number_float, members as its std::map holds
// them), or rejected and the exception's message.
//
//   probe_nlohmann FILE...
#include "probe_output.h"

#include <nlohmann/json.hpp>

#include <cstring>

namespace {

using nlohmann::json;

std::string text(const json& value, int depth = 0) {
  // Deeper levels are not printed: the printing recurses.
  if (depth > 1000) return "...";
  switch (value.type()) {
  case json::value_t::null: return "null";
  case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
  case json::value_t::number_integer:
    return "i:" + std::to_string(value.get<json::number_integer_t>());
  case json::value_t::number_unsigned:
    return "i:" + std::to_string(value.get<json::number_unsigned_t>());
  case json::value_t::number_float:
    return "d:" + doubleShown(value.get<double>());
  case json::value_t::string: {
    const auto& bytes = value.get_ref<const std::string&>();
    return quotedText(bytes.data(), bytes.size());
  }
  case json::value_t::array: {
    std::string out = "[";
    for (const json& element : value)
      out += (out.size() > 1 ? "," : "") + text(element, depth + 1);
    return out + "]";
  }
  case json::value_t::object: {
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it)
      out += (out.size() > 1 ? "," : "") +
             quotedText(it.key().data(), it.key().size()) + ":" + text(it.value(), depth + 1);
    return out + "}";
  }
  default: return "?";
  }
}

} // namespace

int main(int argc, char** argv) {
  return probeFiles(argc, argv, "probe_nlohmann FILE...",
                    [](const std::string& bytes) {
    try {
      const json document = json::parse(bytes.begin(), bytes.end());
      std::printf("accepted\n  %s\n", text(document).c_str());
    } catch (const json::exception& e) {
      std::printf("rejected: %s\n", shown(e.what(), std::strlen(e.what())).c_str());
    }
  });
}
