// Builder readers that refuse any document holding the bytes "plant", with
// the error "planted refusal": under rfc8259, ["plant"] becomes the kind
// "rejected: planted refusal", which no known-kinds file lists. Every other
// document is read by the library's own reader. Built plain and, by the
// fuzz tests, with coverage instrumentation.
#include "../../deviations/original.h"

#include <json/reader.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

class RefusingReader : public Json::CharReader {
public:
  explicit RefusingReader(Json::CharReader* reader) : reader_(reader) {}

  bool parse(const char* begin, const char* end, Json::Value* root,
             Json::String* errors) override {
    static const char marker[] = "plant";
    if (std::search(begin, end, marker, marker + std::strlen(marker)) != end) {
      if (errors != nullptr) *errors = "planted refusal";
      return false;
    }
    return reader_->parse(begin, end, root, errors);
  }

private:
  std::unique_ptr<Json::CharReader> reader_;
};

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  return new RefusingReader(original(this));
}
