// Cases at positions 1 to 8 of the suite's registration order.
#include "case_groups.h"
#include "value_fixture.h"

void registerValueKindCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
