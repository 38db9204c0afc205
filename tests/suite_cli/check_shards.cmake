# suite_cli under the sharding variables of GoogleTest and Bazel: the N
# shards together run each case exactly once, shard K the cases at
# positions i with i % N == K in the suite's order; --test ignores the
# variables; a bad pair is refused.
#
#   cmake -DSUITE_CLI=... -DSCRATCH_DIR=... -P check_shards.cmake

set(unset_all --unset=GTEST_SHARD_INDEX --unset=GTEST_TOTAL_SHARDS
              --unset=TEST_SHARD_INDEX --unset=TEST_TOTAL_SHARDS
              --unset=TEST_SHARD_STATUS_FILE)

# Runs suite_cli with the given VAR=VALUE settings (and arguments after
# "--"); sets ran (the names of the cases it reported, in order), status
# and output.
function(run_suite_cli)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "ENV;ARGS")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${unset_all} ${arg_ENV}
            "${SUITE_CLI}" ${arg_ARGS}
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err
    RESULT_VARIABLE code
    TIMEOUT 60)
  string(REGEX MATCHALL "Testing [^\n]+: OK\n" lines "${out}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^Testing (.+): OK\n$" "\\1" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(ran "${names}" PARENT_SCOPE)
  set(status "${code}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${unset_all}
                        "${SUITE_CLI}" --list-tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE code)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" all_cases "${listing}")
list(LENGTH all_cases case_count)
if(NOT code EQUAL 0 OR case_count LESS 2)
  message(FATAL_ERROR "suite_cli --list-tests: status ${code}, ${case_count} cases")
endif()

# Checks the shards of a split into `count` with the variables INDEX_VAR
# and COUNT_VAR (and any more settings): each shard its own cases, all of
# them once.
function(check_split count index_var count_var)
  set(seen "")
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    set(expected "")
    set(position 0)
    foreach(name IN LISTS all_cases)
      math(EXPR owner "${position} % ${count}")
      if(owner EQUAL index)
        list(APPEND expected "${name}")
      endif()
      math(EXPR position "${position} + 1")
    endforeach()
    run_suite_cli(ENV ${index_var}=${index} ${count_var}=${count} ${ARGN})
    if(NOT status EQUAL 0 OR NOT ran STREQUAL expected)
      message(FATAL_ERROR "${index_var}=${index} ${count_var}=${count}: "
                          "status ${status}, ran\n  ${ran}\nnot\n  ${expected}\n${output}")
    endif()
    list(APPEND seen ${ran})
  endforeach()
  list(SORT seen)
  set(sorted_cases ${all_cases})
  list(SORT sorted_cases)
  if(NOT seen STREQUAL sorted_cases)
    message(FATAL_ERROR "the ${count} shards together ran\n  ${seen}")
  endif()
endfunction()

# Fewer shards than cases, and more (shards that run nothing).
check_split(4 GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS)
math(EXPR more_shards "${case_count} + 3")
check_split(${more_shards} GTEST_SHARD_INDEX GTEST_TOTAL_SHARDS)

# Bazel's variables, and its status file, which tells that the program shards.
file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")
set(status_file "${SCRATCH_DIR}/shard_status")
check_split(3 TEST_SHARD_INDEX TEST_TOTAL_SHARDS
            TEST_SHARD_STATUS_FILE=${status_file})
if(NOT EXISTS "${status_file}")
  message(FATAL_ERROR "TEST_SHARD_STATUS_FILE ${status_file} was not created")
endif()

# Without variables, every case; with --test, the case named, whatever the
# variables say.
run_suite_cli()
if(NOT status EQUAL 0 OR NOT ran STREQUAL all_cases)
  message(FATAL_ERROR "no shard: status ${status}, ran ${ran}")
endif()
list(GET all_cases 1 second_case)
run_suite_cli(ENV GTEST_SHARD_INDEX=0 GTEST_TOTAL_SHARDS=2
              ARGS --test "${second_case}")
if(NOT status EQUAL 0 OR NOT ran STREQUAL second_case)
  message(FATAL_ERROR "--test ${second_case} in shard 0/2: status ${status}, ran ${ran}")
endif()

run_suite_cli(ENV GTEST_SHARD_INDEX=2 GTEST_TOTAL_SHARDS=2)
if(NOT status EQUAL 2 OR NOT ran STREQUAL ""
   OR NOT output MATCHES "the index must be below the count")
  message(FATAL_ERROR "GTEST_SHARD_INDEX=2 GTEST_TOTAL_SHARDS=2: status ${status}\n${output}")
endif()
message(STATUS "${case_count} cases, each in exactly one shard")
