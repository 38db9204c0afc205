// cJSON: cJSON_ParseWithLength(data, length). It does not look past the
// value's end (bytes after it are left unread, as for any caller that does
// not ask for cJSON_ParseWithLengthOpts' end check), holds every number as a
// double (valuedouble), strings and names as C strings (a "\u0000" ends
// them), keeps every member of a repeated name (cJSON_GetObjectItem finds
// the first) and stops at CJSON_NESTING_LIMIT.
#include "peers/peer_adapters.h"

#include <cjson/cJSON.h>

namespace conformance {
namespace {

PeerValue convert(const cJSON* node, std::size_t depth) {
  if (cJSON_IsNull(node)) return literalValue(ValueType::Null);
  if (cJSON_IsFalse(node)) return literalValue(ValueType::False);
  if (cJSON_IsTrue(node)) return literalValue(ValueType::True);
  if (cJSON_IsNumber(node)) return doubleValue(node->valuedouble);
  if (cJSON_IsString(node)) return stringValue(node->valuestring);
  if (!cJSON_IsArray(node) && !cJSON_IsObject(node))
    return literalValue(ValueType::Null);  // cJSON_Raw, never parsed
  const ValueType type = cJSON_IsArray(node) ? ValueType::Array : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  std::size_t size = 0;
  for (const cJSON* child = node->child; child; child = child->next) ++size;
  if (type == ValueType::Array)
    value.elements_.reserve(size);
  else
    value.members_.reserve(size);
  for (const cJSON* child = node->child; child; child = child->next) {
    if (type == ValueType::Array)
      value.elements_.push_back(convert(child, depth + 1));
    else
      value.members_.emplace_back(child->string ? child->string : "",
                                  convert(child, depth + 1));
  }
  return value;
}

class CjsonPeer : public Peer {
public:
  const char* name() const override { return "cjson"; }
  std::string version() const override { return cJSON_Version(); }
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsAll;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    cJSON* root = cJSON_ParseWithLength(bytes.data(), bytes.size());
    if (!root) {
      // cJSON_GetErrorPtr points into the document where it stopped.
      const char* where = cJSON_GetErrorPtr();
      result.error_ = "parse error";
      if (where && where >= bytes.data() && where <= bytes.data() + bytes.size())
        result.error_ += " (offset " + std::to_string(where - bytes.data()) + ")";
      return result;
    }
    struct Release {
      cJSON* root_;
      ~Release() { cJSON_Delete(root_); }
    } release{root};
    result.accepted_ = true;
    result.value_ = convert(root, 0);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeCjsonPeer() {
  return std::make_unique<CjsonPeer>();
}

} // namespace conformance
