/*
 * Hands a single file to the writer and checker of output_file.h, as a list of one when writing.
 */
#include "support/atomic_file.h"

#include "support/output_file.h"

namespace conformance {

bool writeFileAtomically(const std::string& path, const std::string& content,
                         std::string& error) {
  return writeOutputs({{path, content}}, error);
}

bool checkWritable(const std::string& path, std::string& error) {
  return checkOutput(path, error);
}

} // namespace conformance
