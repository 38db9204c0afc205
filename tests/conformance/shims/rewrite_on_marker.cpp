// Readers that, on a document holding the bytes "REWRITE", first write
// REWRITE_TEXT over the file REWRITE_FILE: a file that changes on disk
// after the run read it, at a point a test knows. Every document is then
// read as usual, by the builder's readers.
#include "wrapped_reader.h"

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

} // namespace

Json::CharReader* Json::CharReaderBuilder::newCharReader() const {
  return shim::newWrappedReader(this, rewriteOnMarker);
}
