// Cases at positions 9 and 10 of the suite's registration order.
#include "case_groups.h"
#include "value_fixture.h"

void registerValueNumberCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
