# Writes a CTest include file with one test per suite case, from the names
# that "suite_cli --list-tests" prints, so a new case needs no CMake edit.
# When the listing fails or hangs, the old file is removed, so ctest shows a
# failing stand-in test rather than stale cases.
#
#   cmake -DSUITE_CLI=... -DOUTPUT=... -P register_cases.cmake
execute_process(
  COMMAND "${SUITE_CLI}" --list-tests
  OUTPUT_VARIABLE names
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${SUITE_CLI} --list-tests failed: ${status}")
endif()

string(REGEX REPLACE "\n$" "" names "${names}")
string(REPLACE "\n" ";" names "${names}")
set(content "# Generated from ${SUITE_CLI} --list-tests\n")
foreach(name IN LISTS names)
  string(APPEND content
    "add_test([=[${name}]=] [=[${SUITE_CLI}]=] --test [=[${name}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES LABELS suite_case)\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${content}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
