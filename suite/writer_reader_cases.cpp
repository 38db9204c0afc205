// Cases at positions 28 to 35 of the suite's registration order.
#include "case_groups.h"
#include "fixtures.h"

void registerWriterReaderCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
