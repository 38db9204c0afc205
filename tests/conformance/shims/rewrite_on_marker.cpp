// Readers that, on a document holding the bytes "REWRITE", first write
// REWRITE_TEXT over the file REWRITE_FILE: a file that changes on disk
// after the run read it, at a point a test knows. Every document is then
// read as usual, by the builder's readers.
#include "../../deviations/original.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

void rewriteOnMarker(const char* begin, const char* end) {
  static const std::string marker = "REWRITE";
  const char* const file = std::getenv("REWRITE_FILE");
  const char* const text = std::getenv("REWRITE_TEXT");
  if (file == nullptr || text == nullptr ||
      std::search(begin, end, marker.begin(), marker.end()) == end)
    return;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class RewritingReader : public Json::CharReader {
public:
  explicit RewritingReader(Json::CharReader* reader) : reader_(reader) {}

  bool parse(const char* begin, const char* end, Json::Value* root,
             Json::String* errors) override {
    rewriteOnMarker(begin, end);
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
  return new RewritingReader(original(this));
}
