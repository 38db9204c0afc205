// jansson: json_loadb(buffer, length, 0, &error), the flags an ordinary
// caller passes. With 0, jansson takes only an array or an object at the top
// (JSON_DECODE_ANY would allow the rest), refuses "\u0000" in strings
// (JSON_ALLOW_NUL), keeps the last of a repeated name
// (JSON_REJECT_DUPLICATES would refuse it) and stops at its depth limit,
// JSON_PARSER_MAX_DEPTH. Integers are json_int_t (long long): one past it is
// refused, as is a real past a double.
#include "peers/peer_adapters.h"

#include <jansson.h>

#include <dlfcn.h>

#include <stdexcept>

namespace conformance {
namespace {

// json-c exports a json_object_iter_next too (and a json_object_get): in a
// program linking both, the linker binds an unversioned reference to the
// first library that has the name, so jansson's is looked up by its
// version. Without versions (another build of jansson), by name.
using IterNext = void* (*)(json_t*, void*);
IterNext janssonIterNext() {
  static const IterNext next = [] {
    void* found = dlvsym(RTLD_DEFAULT, "json_object_iter_next", "libjansson.so.4");
    if (!found) found = dlsym(RTLD_DEFAULT, "json_object_iter_next");
    if (!found) throw std::runtime_error("jansson's json_object_iter_next not found");
    return reinterpret_cast<IterNext>(found);
  }();
  return next;
}

PeerValue convert(const json_t* node, std::size_t depth) {
  switch (json_typeof(node)) {
  case JSON_NULL: return literalValue(ValueType::Null);
  case JSON_FALSE: return literalValue(ValueType::False);
  case JSON_TRUE: return literalValue(ValueType::True);
  case JSON_INTEGER: return integerValue(json_integer_value(node));
  case JSON_REAL: return doubleValue(json_real_value(node));
  case JSON_STRING:
    return stringValue(
        std::string(json_string_value(node), json_string_length(node)));
  case JSON_ARRAY:
  case JSON_OBJECT:
    break;
  }
  const ValueType type = json_is_array(node) ? ValueType::Array : ValueType::Object;
  if (depth >= kMaxPeerValueDepth) return cutValue(type);
  PeerValue value = literalValue(type);
  if (json_is_array(node)) {
    const std::size_t size = json_array_size(node);
    value.elements_.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
      value.elements_.push_back(convert(json_array_get(node, i), depth + 1));
  } else {
    // Its iterators take a non-const object.
    json_t* object = const_cast<json_t*>(node);
    const IterNext next = janssonIterNext();
    value.members_.reserve(json_object_size(node));
    for (void* it = json_object_iter(object); it; it = next(object, it))
      value.members_.emplace_back(
          std::string(json_object_iter_key(it), json_object_iter_key_len(it)),
          convert(json_object_iter_value(it), depth + 1));
  }
  return value;
}

class JanssonPeer : public Peer {
public:
  const char* name() const override { return "jansson"; }
  std::string version() const override { return jansson_version_str(); }
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsLast;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    json_error_t error;
    json_t* root = json_loadb(bytes.data(), bytes.size(), 0, &error);
    if (!root) {
      result.error_ = std::string(error.text) + " (position " +
                      std::to_string(error.position) + ")";
      return result;
    }
    struct Release {
      json_t* root_;
      ~Release() { json_decref(root_); }
    } release{root};
    result.accepted_ = true;
    result.value_ = convert(root, 0);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeJanssonPeer() {
  return std::make_unique<JanssonPeer>();
}

} // namespace conformance
