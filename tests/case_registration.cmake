# The per-case CTest tests of a build carry exactly the case names of the
# golden report, in its order; and without the list of cases, ctest shows
# one failing test in their place.
#
#   cmake -DCTEST=... -DBUILD_DIR=... -DGOLDEN=... -DINCLUDE_CASES=...
#         -DSCRATCH_DIR=... -P case_registration.cmake

# The names listed by "ctest -N", one per "Test #N: NAME" line.
function(listed_tests out_var)
  execute_process(
    COMMAND "${CTEST}" -N ${ARGN}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest -N ${ARGN} exited with ${status}:\n${listing}")
  endif()
  string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" lines "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

file(STRINGS "${GOLDEN}" progress REGEX "^Testing .+: (OK|FAILED)$")
set(golden_names "")
foreach(line IN LISTS progress)
  string(REGEX REPLACE "^Testing (.+): (OK|FAILED)$" "\\1" name "${line}")
  list(APPEND golden_names "${name}")
endforeach()

listed_tests(registered --test-dir "${BUILD_DIR}" -L "^suite_case$")
if(NOT registered STREQUAL golden_names)
  string(REPLACE ";" "\n  " registered_text "${registered}")
  message(FATAL_ERROR "The per-case tests differ from the cases of ${GOLDEN}:\n  ${registered_text}")
endif()

# A test list that includes the cases' list through INCLUDE_CASES while
# that list does not exist.
file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(WRITE "${SCRATCH_DIR}/CTestTestfile.cmake"
  "set(SUITE_CASES_FILE [==[${SCRATCH_DIR}/missing.cmake]==])\n"
  "include([==[${INCLUDE_CASES}]==])\n")
listed_tests(stand_in --test-dir "${SCRATCH_DIR}")
if(NOT stand_in STREQUAL "suite_cli_NOT_BUILT")
  message(FATAL_ERROR "Without the list of cases ctest lists: ${stand_in}")
endif()
execute_process(
  COMMAND "${CTEST}" --test-dir "${SCRATCH_DIR}"
  OUTPUT_QUIET ERROR_QUIET
  RESULT_VARIABLE status)
if(status EQUAL 0)
  message(FATAL_ERROR "The stand-in for the missing cases passed")
endif()
