// nlohmann/json: nlohmann::json::parse(begin, end) with its defaults (no
// callback, exceptions on, comments refused). Any nlohmann::json::exception
// it throws is its rejection: parse_error for the grammar, out_of_range for
// a number past a double ("number overflow"). Objects are std::map: members
// sorted by name, one per name.
#include "peers/peer_adapters.h"

#include <nlohmann/json.hpp>

namespace conformance {
namespace {

using nlohmann::json;

PeerValue convert(const json& node, std::size_t depth) {
  switch (node.type()) {
  case json::value_t::null: return literalValue(ValueType::Null);
  case json::value_t::boolean:
    return literalValue(node.get<bool>() ? ValueType::True : ValueType::False);
  case json::value_t::number_integer:
    return integerValue(node.get<json::number_integer_t>());
  case json::value_t::number_unsigned:
    return unsignedValue(node.get<json::number_unsigned_t>());
  case json::value_t::number_float:
    return doubleValue(node.get<json::number_float_t>());
  case json::value_t::string:
    return stringValue(node.get_ref<const json::string_t&>());
  case json::value_t::array:
  case json::value_t::object:
    break;
  case json::value_t::binary:
  case json::value_t::discarded:
    // parse() without a callback makes neither.
    return literalValue(ValueType::Null);
  }
  const ValueType type = node.is_array() ? ValueType::Array : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  if (node.is_array()) {
    value.elements_.reserve(node.size());
    for (const json& element : node)
      value.elements_.push_back(convert(element, depth + 1));
  } else {
    value.members_.reserve(node.size());
    for (auto it = node.begin(); it != node.end(); ++it)
      value.members_.emplace_back(it.key(), convert(it.value(), depth + 1));
  }
  return value;
}

class NlohmannPeer : public Peer {
public:
  const char* name() const override { return "nlohmann"; }
  std::string version() const override {
    return std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
           std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
           std::to_string(NLOHMANN_JSON_VERSION_PATCH);
  }
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsLast;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    json document;
    try {
      document = json::parse(bytes.begin(), bytes.end());
    } catch (const json::exception& e) {
      result.error_ = e.what();
      return result;
    }
    result.accepted_ = true;
    result.value_ = convert(document, 0);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeNlohmannPeer() {
  return std::make_unique<NlohmannPeer>();
}

} // namespace conformance
