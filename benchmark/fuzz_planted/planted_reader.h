// The library's own CharReader with a shim's check run on what it read:
// after a parse the library accepted, the check sees the tree and the text
// and may turn the parse into a refusal (returning false with its message)
// or throw. Everything else is the library's.
#ifndef BENCHMARK_FUZZ_PLANTED_PLANTED_READER_H_INCLUDED
#define BENCHMARK_FUZZ_PLANTED_PLANTED_READER_H_INCLUDED

#include "../../tests/deviations/original.h"

#include <json/reader.h>

#include <memory>

namespace planted {

// Returns false, with the message in *errors, to refuse the document.
using AfterParse = bool (*)(const char* begin, const char* end,
                            const Json::Value& root, Json::String* errors);

class PlantedReader : public Json::CharReader {
public:
  PlantedReader(Json::CharReader* reader, AfterParse after)
      : reader_(reader), after_(after) {}

  bool parse(const char* begin, const char* end, Json::Value* root,
             Json::String* errors) override {
    if (!reader_->parse(begin, end, root, errors)) return false;
    return after_(begin, end, *root, errors);
  }

private:
  std::unique_ptr<Json::CharReader> reader_;
  AfterParse after_;
};

inline Json::CharReader* newPlantedReader(const Json::CharReaderBuilder* builder,
                                          AfterParse after) {
  using NewCharReader = Json::CharReader* (*)(const Json::CharReaderBuilder*);
  static const NewCharReader original = originalFunction<NewCharReader>(
      "_ZNK4Json17CharReaderBuilder13newCharReaderEv");
  return new PlantedReader(original(builder), after);
}

// A refusal as the library words one: a position line, then the message.
inline bool refuse(Json::String* errors, const char* message) {
  if (errors != nullptr) *errors = Json::String("* Line 1, Column 1\n  ") + message + "\n";
  return false;
}

} // namespace planted

#endif // BENCHMARK_FUZZ_PLANTED_PLANTED_READER_H_INCLUDED
