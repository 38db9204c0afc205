// yajl: yajl_parse(handle, data, length) then yajl_complete_parse, with
// yajl's default configuration (no comments, UTF-8 validated, no trailing
// garbage, one value) and its yajl_integer and yajl_double callbacks, so
// that yajl converts the numbers itself: a number past long long or a double
// is yajl's parse error. yajl_tree_parse, the tree most callers use, reads a
// C string (it would stop at a NUL byte) and turns comments on, so the tree
// is made here from the same callbacks it uses, without recursion; every
// member of a repeated name is kept, as yajl_tree keeps them (yajl_tree_get
// finds the first). yajl has no depth limit of its own.
#include "peers/peer_adapters.h"

#include <yajl/yajl_parse.h>
#include <yajl/yajl_version.h>

#include <utility>
#include <vector>

namespace conformance {
namespace {

class TreeBuilder {
public:
  static TreeBuilder& of(void* context) {
    return *static_cast<TreeBuilder*>(context);
  }

  void add(PeerValue value) {
    if (skipped_ > 0) return;
    if (open_.empty()) {
      root_ = std::move(value);
      hasRoot_ = true;
    } else if (open_.back().value_.type_ == ValueType::Array) {
      open_.back().value_.elements_.push_back(std::move(value));
    } else {
      open_.back().value_.members_.emplace_back(std::move(open_.back().name_),
                                                std::move(value));
    }
  }
  void start(ValueType type) {
    if (skipped_ > 0) {
      ++skipped_;
    } else if (open_.size() >= kMaxPeerValueDepth) {
      add(cutValue(type));
      skipped_ = 1;
    } else {
      open_.push_back(Open{literalValue(type), std::string()});
    }
  }
  void end() {
    if (skipped_ > 0) {
      --skipped_;
      return;
    }
    PeerValue value = std::move(open_.back().value_);
    open_.pop_back();
    add(std::move(value));
  }
  void name(std::string name) {
    if (skipped_ == 0) open_.back().name_ = std::move(name);
  }

  bool hasRoot_ = false;
  PeerValue root_;

private:
  struct Open {
    PeerValue value_;
    std::string name_;  // of the member whose value comes next
  };
  std::vector<Open> open_;
  std::size_t skipped_ = 0;  // containers open past the depth kept
};

int onNull(void* context) {
  TreeBuilder::of(context).add(literalValue(ValueType::Null));
  return 1;
}
int onBoolean(void* context, int value) {
  TreeBuilder::of(context).add(
      literalValue(value ? ValueType::True : ValueType::False));
  return 1;
}
int onInteger(void* context, long long value) {
  TreeBuilder::of(context).add(integerValue(value));
  return 1;
}
int onDouble(void* context, double value) {
  TreeBuilder::of(context).add(doubleValue(value));
  return 1;
}
int onString(void* context, const unsigned char* bytes, size_t length) {
  TreeBuilder::of(context).add(
      stringValue(std::string(reinterpret_cast<const char*>(bytes), length)));
  return 1;
}
int onStartMap(void* context) {
  TreeBuilder::of(context).start(ValueType::Object);
  return 1;
}
int onMapKey(void* context, const unsigned char* bytes, size_t length) {
  TreeBuilder::of(context).name(
      std::string(reinterpret_cast<const char*>(bytes), length));
  return 1;
}
int onEnd(void* context) {
  TreeBuilder::of(context).end();
  return 1;
}
int onStartArray(void* context) {
  TreeBuilder::of(context).start(ValueType::Array);
  return 1;
}

const yajl_callbacks callbacks = {onNull,  onBoolean,    onInteger, onDouble,
                                  nullptr, onString,     onStartMap, onMapKey,
                                  onEnd,   onStartArray, onEnd};

class YajlPeer : public Peer {
public:
  const char* name() const override { return "yajl"; }
  std::string version() const override {
    const int version = yajl_version();
    return std::to_string(version / 10000) + "." +
           std::to_string(version / 100 % 100) + "." +
           std::to_string(version % 100);
  }
  DuplicateNames duplicateNames() const override {
    return DuplicateNames::KeepsAll;
  }
  PeerParse parse(const std::string& bytes) override {
    PeerParse result;
    TreeBuilder builder;
    yajl_handle handle = yajl_alloc(&callbacks, nullptr, &builder);
    if (!handle) throw std::bad_alloc();
    struct Release {
      yajl_handle handle_;
      ~Release() { yajl_free(handle_); }
    } release{handle};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    yajl_status status = yajl_parse(handle, data, bytes.size());
    if (status == yajl_status_ok) status = yajl_complete_parse(handle);
    if (status != yajl_status_ok) {
      unsigned char* message = yajl_get_error(handle, 0, data, bytes.size());
      result.error_ = message ? reinterpret_cast<const char*>(message) : "error";
      while (!result.error_.empty() &&
             (result.error_.back() == '\n' || result.error_.back() == ' '))
        result.error_.pop_back();
      if (message) yajl_free_error(handle, message);
      return result;
    }
    if (!builder.hasRoot_) {
      // yajl says ok on a document of whitespace alone, with no value.
      result.error_ = "no value (yajl's status is ok)";
      return result;
    }
    result.accepted_ = true;
    result.value_ = std::move(builder.root_);
    return result;
  }
};

} // namespace

std::unique_ptr<Peer> makeYajlPeer() {
  return std::make_unique<YajlPeer>();
}

} // namespace conformance
