// Cases at positions 22 to 27 of the suite's registration order.
#include "case_groups.h"
#include "value_fixture.h"

void registerValueContentCases(JsonTest::Runner& runner) {
  static_cast<void>(runner);
}
