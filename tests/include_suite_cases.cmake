# Read by ctest through the build's test list, with SUITE_CASES_FILE set to
# the list of per-case tests that the build of suite_cli writes. While that
# list is missing (suite_cli not built yet, or its listing failed), one
# failing test stands in for the cases, so that they never go missing
# silently. The stand-in's command does not exist, as in CMake's own test
# discovery; it is named STAND_IN (default suite_cli_NOT_BUILT).
if(NOT DEFINED STAND_IN)
  set(STAND_IN suite_cli_NOT_BUILT)
endif()
if(EXISTS "${SUITE_CASES_FILE}")
  include("${SUITE_CASES_FILE}")
else()
  add_test(${STAND_IN} ${STAND_IN})
endif()
