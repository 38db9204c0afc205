cmake_policy(SET CMP0057 NEW) # if(IN_LIST)
# Writes a CTest include file with one test per case, from the names that
# "SUITE_CLI --list-tests" prints, so a new case needs no CMake edit. When
# the listing fails or hangs, the old file is removed, so ctest shows a
# failing stand-in test rather than stale cases. The tests are labelled
# LABEL (default suite_case); those named in KNOWN_FAILURES are expected to
# fail and carry the label known_failure as well.
#
#   cmake -DSUITE_CLI=... -DOUTPUT=... [-DLABEL=...] [-DKNOWN_FAILURES=a;b]
#         -P register_cases.cmake
if(NOT DEFINED LABEL)
  set(LABEL suite_case)
endif()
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
    "add_test([=[${name}]=] [=[${SUITE_CLI}]=] --test [=[${name}]=])\n")
  if(name IN_LIST KNOWN_FAILURES)
    string(APPEND content "set_tests_properties([=[${name}]=] PROPERTIES "
                          "LABELS \"${LABEL};known_failure\" WILL_FAIL TRUE)\n")
  else()
    string(APPEND content
      "set_tests_properties([=[${name}]=] PROPERTIES LABELS ${LABEL})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "${content}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
