// Cases at positions 11 to 21 of the suite's registration order.
#include "case_groups.h"
#include "value_fixture.h"

void registerValueCompareCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
