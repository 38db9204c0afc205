# api_runner on the installed library: the run exits with 1, its summary
# counts every listed case, the cases reported FAILED are exactly
# KNOWN_FAILURES, and "--test" on them prints GOLDEN (line numbers
# normalised).
#
#   cmake -DAPI_RUNNER=... -DKNOWN_FAILURES=a;b -DGOLDEN=... -DCOMPARE=...
#         [-DACTUAL_OUT=file] -P check_report.cmake
execute_process(COMMAND "${API_RUNNER}" --list-tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "api_runner --list-tests exited with ${status}")
endif()
string(REGEX MATCHALL "[^\n]+" names "${listing}")
list(LENGTH names total)
list(LENGTH KNOWN_FAILURES known)
math(EXPR passing "${total} - ${known}")

execute_process(COMMAND "${API_RUNNER}"
  OUTPUT_VARIABLE report RESULT_VARIABLE status)
set(expected_status 1)
if(known EQUAL 0)
  set(expected_status 0)
endif()
if(NOT status EQUAL expected_status)
  message(FATAL_ERROR "api_runner exited with ${status}:\n${report}")
endif()
string(REGEX MATCHALL "Testing [^\n]+: FAILED" failed_lines "${report}")
set(failed "")
foreach(line IN LISTS failed_lines)
  string(REGEX REPLACE "^Testing (.+): FAILED$" "\\1" name "${line}")
  list(APPEND failed "${name}")
endforeach()
if(NOT failed STREQUAL KNOWN_FAILURES)
  message(FATAL_ERROR "api_runner failed [${failed}], expected [${KNOWN_FAILURES}]")
endif()
if(known EQUAL 0)
  set(summary "All ${total} tests passed")
else()
  set(summary "${passing}/${total} tests passed (${known} failure(s))")
endif()
string(LENGTH "${report}" report_length)
string(LENGTH "${summary}\n" summary_length)
math(EXPR tail_start "${report_length} - ${summary_length}")
if(tail_start LESS 0)
  set(tail_start 0)
endif()
string(SUBSTRING "${report}" ${tail_start} -1 tail)
if(NOT tail STREQUAL "${summary}\n")
  message(FATAL_ERROR "api_runner did not end with '${summary}'")
endif()

set(PROGRAM "${API_RUNNER}")
set(ARGS "")
foreach(name IN LISTS KNOWN_FAILURES)
  list(APPEND ARGS --test "${name}")
endforeach()
set(NORMALISE ON)
set(EXPECTED_STATUS ${expected_status})
include("${COMPARE}")
