// Cases at positions 52 to 57 of the suite's registration order.
#include "case_groups.h"
#include "fixtures.h"

void registerBuilderIteratorCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
