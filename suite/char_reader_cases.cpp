// Cases at positions 36 to 51 of the suite's registration order.
#include "case_groups.h"
#include "fixtures.h"

void registerCharReaderCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
