# Runs suite cases with a shim preloaded in front of the JSON library, so
# that the library deviates in one known place.
#
# 1. suite_cli with "--test" for each of CASES must print exactly GOLDEN
#    (line numbers of source locations normalised) and exit with 1.
# 2. suite_runner under the same shim must still run every case, end with
#    its summary line and exit with 0, and report each of CASES with the very
#    records of GOLDEN under the case's detail heading.
#
# With no CASES, GOLDEN is the whole report of suite_runner (exit status 0),
# and "suite_cli --list-tests" must list the cases of its progress lines.
#
#   cmake -DPRELOAD=shim.so -DSUITE_CLI=... -DSUITE_RUNNER=... -DCASES=a;b
#         -DGOLDEN=... [-DACTUAL_OUT=file] -P run_deviation.cmake

# Only the programs run below see the shim, not this cmake process (which
# may itself use the JSON library).
if(DEFINED ENV{LD_PRELOAD} AND NOT "$ENV{LD_PRELOAD}" STREQUAL "")
  set(ENV{LD_PRELOAD} "${PRELOAD}:$ENV{LD_PRELOAD}")
else()
  set(ENV{LD_PRELOAD} "${PRELOAD}")
endif()
# AddressSanitizer wants its runtime first among the loaded libraries; the
# shim has to come first instead.
if(DEFINED ENV{ASAN_OPTIONS} AND NOT "$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
else()
  set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0")
endif()

set(NORMALISE ON)

if("${CASES}" STREQUAL "")
  set(PROGRAM "${SUITE_RUNNER}")
  set(EXPECTED_STATUS 0)
  include(${CMAKE_CURRENT_LIST_DIR}/../compare_output.cmake)

  file(STRINGS "${GOLDEN}" progress REGEX "^Testing .+: (OK|FAILED)$")
  set(expected_names "")
  foreach(line IN LISTS progress)
    string(REGEX REPLACE "^Testing (.+): (OK|FAILED)$" "\\1\n" name "${line}")
    string(APPEND expected_names "${name}")
  endforeach()
  execute_process(
    COMMAND "${SUITE_CLI}" --list-tests
    OUTPUT_VARIABLE names
    RESULT_VARIABLE status)
  if(NOT "${status}" STREQUAL "0")
    message(FATAL_ERROR "${SUITE_CLI} --list-tests exited with ${status}")
  endif()
  if(NOT names STREQUAL expected_names)
    message(FATAL_ERROR "${SUITE_CLI} --list-tests printed:\n${names}")
  endif()
  return()
endif()

set(PROGRAM "${SUITE_CLI}")
set(ARGS "")
foreach(case IN LISTS CASES)
  list(APPEND ARGS --test "${case}")
endforeach()
set(EXPECTED_STATUS 1)
include(${CMAKE_CURRENT_LIST_DIR}/../compare_output.cmake)

file(READ "${GOLDEN}" golden)

# The records of each case, under its detail heading. suite_cli prints the
# heading itself when it runs more than one case.
list(LENGTH CASES case_count)
set(blocks "")
set(index 0)
foreach(case IN LISTS CASES)
  set(heading "* Detail of ${case} test failure:\n")
  if(case_count EQUAL 1)
    string(FIND "${golden}" "\n" end_of_progress)
    math(EXPR start "${end_of_progress} + 1")
    string(SUBSTRING "${golden}" ${start} -1 records)
    set(block_${index} "${heading}${records}")
  else()
    string(FIND "${golden}" "${heading}" start)
    if(start EQUAL -1)
      message(FATAL_ERROR "${GOLDEN} has no detail heading for ${case}")
    endif()
    string(SUBSTRING "${golden}" ${start} -1 rest)
    string(LENGTH "${heading}" heading_length)
    string(SUBSTRING "${rest}" ${heading_length} -1 after_heading)
    # The block ends at the next heading or at the summary line.
    string(REGEX MATCH "(\\* Detail of |[0-9]+/[0-9]+ tests passed).*$"
           tail "${after_heading}")
    string(LENGTH "${rest}" rest_length)
    string(LENGTH "${tail}" tail_length)
    math(EXPR block_length "${rest_length} - ${tail_length}")
    string(SUBSTRING "${rest}" 0 ${block_length} block_${index})
  endif()
  math(EXPR index "${index} + 1")
endforeach()

execute_process(
  COMMAND "${SUITE_RUNNER}"
  OUTPUT_VARIABLE report
  RESULT_VARIABLE status)
string(REGEX REPLACE "([^ \n]+)\\([0-9]+\\): " "\\1(LINE): " report
                     "${report}")
if(DEFINED ACTUAL_OUT)
  file(WRITE "${ACTUAL_OUT}.runner" "${report}")
endif()
if(NOT "${status}" STREQUAL "0")
  message(FATAL_ERROR "${SUITE_RUNNER} exited with ${status}, expected 0")
endif()

string(REGEX MATCH "(^|\n)([0-9]+)/([0-9]+) tests passed \\(([0-9]+) failure\\(s\\)\\)\n$"
       summary "${report}")
if(summary STREQUAL "")
  message(FATAL_ERROR "${SUITE_RUNNER} did not end with a summary of failed cases:\n${report}")
endif()
math(EXPR counted "${CMAKE_MATCH_2} + ${CMAKE_MATCH_4}")
if(NOT counted EQUAL CMAKE_MATCH_3 OR CMAKE_MATCH_4 LESS case_count)
  message(FATAL_ERROR "${SUITE_RUNNER} summary does not add up:${summary}")
endif()

set(index 0)
foreach(case IN LISTS CASES)
  string(FIND "${report}" "Testing ${case}: FAILED\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${SUITE_RUNNER} did not report ${case} as FAILED")
  endif()
  string(FIND "${report}" "${block_${index}}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${SUITE_RUNNER} did not report the records of ${case} as expected:\n${block_${index}}")
  endif()
  # Nothing more may follow the records of the case.
  string(LENGTH "${block_${index}}" block_length)
  math(EXPR after "${found} + ${block_length}")
  string(SUBSTRING "${report}" ${after} -1 next)
  if(NOT next MATCHES "^(\\* Detail of |[0-9]+/[0-9]+ tests passed)")
    message(FATAL_ERROR "${SUITE_RUNNER} reported more records for ${case}")
  endif()
  math(EXPR index "${index} + 1")
endforeach()
