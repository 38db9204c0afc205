// The library's own CharReader with a shim's function run on the document
// before each parse: what the shims acting on a marker in a document share.
#ifndef CONFORMANCE_TESTS_SHIMS_WRAPPED_READER_H_INCLUDED
#define CONFORMANCE_TESTS_SHIMS_WRAPPED_READER_H_INCLUDED

#include "../../deviations/original.h"

#include <json/reader.h>

#include <functional>
#include <memory>
#include <utility>

namespace shim {

using BeforeParse = std::function<void(const char* begin, const char* end)>;

class WrappedReader : public Json::CharReader {
public:
  WrappedReader(Json::CharReader* reader, BeforeParse before)
      : reader_(reader), before_(std::move(before)) {}

  bool parse(const char* begin, const char* end, Json::Value* root,
             Json::String* errors) override {
    before_(begin, end);
    return reader_->parse(begin, end, root, errors);
  }

private:
  std::unique_ptr<Json::CharReader> reader_;
  BeforeParse before_;
};

// What the library's newCharReader makes, wrapped.
inline Json::CharReader* newWrappedReader(const Json::CharReaderBuilder* builder,
                                          BeforeParse before) {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  return new WrappedReader(original(builder), std::move(before));
}

} // namespace shim

#endif // CONFORMANCE_TESTS_SHIMS_WRAPPED_READER_H_INCLUDED
