/*
 * Holds the table that pairs each group's name with the function making its observations; its
 * order is the order of the output.
 */
#include "groups.h"

namespace observer {

const std::vector<Group>& groups() {
  // Built at the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<Group> all = {
      {"version", observeVersion},
      {"stream_writer", observeStreamWriter},
      {"writer_precision", observeWriterPrecision},
      {"old_writers", observeOldWriters},
      {"char_reader", observeCharReader},
      {"old_reader", observeOldReader},
      {"value_to_string", observeValueToString},
      {"conversion", observeConversions},
      {"comparison", observeComparisons},
      {"path", observePath},
      {"iterator", observeIterators},
      {"editing", observeEditing},
      {"exception", observeExceptions},
  };
  return all;
}

} // namespace observer
