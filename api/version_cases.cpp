// The version macros of the headers, which cases and users test to tell
// releases apart: the string and the numbers must name the same release.
// A known failure on 1.9.4, whose headers say 1.9.4 and patch 3.
#include "api_fixtures.h"
#include "api_groups.h"

#include <json/version.h>

#include <string>

CASE_FIXTURE(VersionTest, macrosAgree) {
  const std::string numbers = std::to_string(JSONCPP_VERSION_MAJOR) + "." +
                              std::to_string(JSONCPP_VERSION_MINOR) + "." +
                              std::to_string(JSONCPP_VERSION_PATCH);
  CHECK_STRING_EQUAL(JSONCPP_VERSION_STRING, numbers);
  CHECK_EQUAL((JSONCPP_VERSION_MAJOR << 24) | (JSONCPP_VERSION_MINOR << 16) |
                  (JSONCPP_VERSION_PATCH << 8),
              JSONCPP_VERSION_HEXA);
}

void registerVersionCases(JsonTest::Runner& runner) {
  REGISTER_CASE(runner, VersionTest, macrosAgree);
}
