// RapidJSON: rapidjson::Document::Parse(data, length) with the default flags
// (no comments, no trailing commas, no UTF-8 validation, no full-precision
// doubles, recursive descent without a depth limit). Its default allocator,
// a memory pool, frees the tree at once, without walking it.
#include "peers/peer_adapters.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace conformance {
namespace {

PeerValue convert(const rapidjson::Value& node, std::size_t depth) {
  if (node.IsNull()) return literalValue(ValueType::Null);
  if (node.IsFalse()) return literalValue(ValueType::False);
  if (node.IsTrue()) return literalValue(ValueType::True);
  if (node.IsNumber()) {
    if (node.IsInt64()) return integerValue(node.GetInt64());
    if (node.IsUint64()) return unsignedValue(node.GetUint64());
    return doubleValue(node.GetDouble());
  }
  if (node.IsString())
    return stringValue(std::string(node.GetString(), node.GetStringLength()));
  const ValueType type = node.IsArray() ? ValueType::Array : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  if (node.IsArray()) {
    value.elements_.reserve(node.Size());
    for (const auto& element : node.GetArray())
      value.elements_.push_back(convert(element, depth + 1));
  } else {
    value.members_.reserve(node.MemberCount());
    for (const auto& member : node.GetObject())
      value.members_.emplace_back(
          std::string(member.name.GetString(), member.name.GetStringLength()),
          convert(member.value, depth + 1));
  }
  return value;
}

class RapidjsonPeer : public Peer {
public:
  const char* name() const override { return "rapidjson"; }
  std::string version() const override { return RAPIDJSON_VERSION_STRING; }
  // Every member is kept; FindMember gives the first.
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsAll;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    rapidjson::Document document;
    document.Parse(bytes.data(), bytes.size());
    if (document.HasParseError()) {
      result.error_ = std::string(rapidjson::GetParseError_En(
                          document.GetParseError())) +
                      " (offset " + std::to_string(document.GetErrorOffset()) +
                      ")";
      return result;
    }
    result.accepted_ = true;
    result.value_ = convert(document, 0);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeRapidjsonPeer() {
  return std::make_unique<RapidjsonPeer>();
}

} // namespace conformance
