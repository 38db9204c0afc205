// json-c: json_tokener_parse_ex on a tokener of json_tokener_new() (its
// default depth, JSON_TOKENER_DEFAULT_DEPTH) with JSON_TOKENER_STRICT, the
// flag json-c gives for strict JSON (without it json-c takes single quotes,
// comments, trailing commas and more). The length passed includes the NUL
// after the document, as json-c asks of a caller at the end of its input
// (else a number at the top is never complete); every byte must be read
// (json_tokener_get_parse_end), or the rest is refused as trailing bytes.
// No UTF-8 validation (JSON_TOKENER_VALIDATE_UTF8 is not set by default).
#include "peers/peer_adapters.h"

#include <json-c/json.h>

#include <climits>
#include <cstdint>

namespace conformance {
namespace {

PeerValue convert(json_object* node, std::size_t depth) {
  switch (json_object_get_type(node)) {
  case json_type_null: return literalValue(ValueType::Null);
  case json_type_boolean:
    return literalValue(json_object_get_boolean(node) ? ValueType::True
                                                      : ValueType::False);
  case json_type_int: {
    // json-c holds an int64 or, past it, a uint64; each getter saturates.
    const std::int64_t value = json_object_get_int64(node);
    if (value == INT64_MAX) return unsignedValue(json_object_get_uint64(node));
    return integerValue(value);
  }
  case json_type_double: return doubleValue(json_object_get_double(node));
  case json_type_string:
    return stringValue(std::string(json_object_get_string(node),
                                   json_object_get_string_len(node)));
  case json_type_array:
  case json_type_object:
    break;
  }
  const ValueType type = json_object_is_type(node, json_type_array)
                             ? ValueType::Array
                             : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  if (type == ValueType::Array) {
    const std::size_t size = json_object_array_length(node);
    value.elements_.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
      value.elements_.push_back(
          convert(json_object_array_get_idx(node, i), depth + 1));
  } else {
    // Through its hash table's list, in insertion order: jansson exports a
    // json_object_iter_next of its own, which a program linking both may
    // bind json-c's iterator calls to.
    value.members_.reserve(static_cast<std::size_t>(json_object_object_length(node)));
    json_object_object_foreach(node, name, member) {
      value.members_.emplace_back(name, convert(member, depth + 1));
    }
  }
  return value;
}

class JsonCPeer : public Peer {
public:
  const char* name() const override { return "json-c"; }
  std::string version() const override { return json_c_version(); }
  // json_object_object_add replaces the value of a name already there.
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsLast;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    // Its length is an int, and the NUL after the document counts.
    if (bytes.size() >= static_cast<std::size_t>(INT_MAX)) {
      result.error_ = "longer than json_tokener_parse_ex takes";
      return result;
    }
    json_tokener* tokener = json_tokener_new();
    if (!tokener) throw std::bad_alloc();
    json_tokener_set_flags(tokener, JSON_TOKENER_STRICT);
    const int length = static_cast<int>(bytes.size()) + 1;
    json_object* root = json_tokener_parse_ex(tokener, bytes.c_str(), length);
    const json_tokener_error error = json_tokener_get_error(tokener);
    const std::size_t end = json_tokener_get_parse_end(tokener);
    json_tokener_free(tokener);
    struct Release {
      json_object* root_;
      ~Release() { json_object_put(root_); }
    } release{root};
    // A null document is a null root: success is the one sign of a value.
    if (error != json_tokener_success) {
      result.error_ = std::string(json_tokener_error_desc(error)) +
                      " (offset " + std::to_string(end) + ")";
      return result;
    }
    if (end < bytes.size()) {
      result.error_ = "trailing bytes (offset " + std::to_string(end) + ")";
      return result;
    }
    result.accepted_ = true;
    result.value_ = convert(root, 0);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeJsonCPeer() {
  return std::make_unique<JsonCPeer>();
}

} // namespace conformance
