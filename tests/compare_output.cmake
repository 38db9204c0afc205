# Runs PROGRAM with ARGS and compares its standard output with the file
# GOLDEN. With NORMALISE set, the line numbers of source locations
# "path(line): " are replaced by "LINE" first: they change with every edit of
# a case file, while the path is part of what is checked. The exit status
# must be EXPECTED_STATUS (default 0), and with EXPECTED_ERROR given, the
# standard error must match that regular expression. With the environment
# variable UPDATE_GOLDEN set, a differing GOLDEN is rewritten instead, for
# review.
#
#   cmake -DPROGRAM=... -DGOLDEN=... [-DARGS=a;b] [-DNORMALISE=ON]
#         [-DEXPECTED_STATUS=0] [-DEXPECTED_ERROR=regex] [-DACTUAL_OUT=file]
#         -P compare_output.cmake
if(NOT DEFINED EXPECTED_STATUS)
  set(EXPECTED_STATUS 0)
endif()

if(DEFINED EXPECTED_ERROR)
  execute_process(
    COMMAND "${PROGRAM}" ${ARGS}
    OUTPUT_VARIABLE actual
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT errors MATCHES "${EXPECTED_ERROR}")
    message(FATAL_ERROR "The standard error does not match "
                        "'${EXPECTED_ERROR}':\n${errors}")
  endif()
else()
  execute_process(
    COMMAND "${PROGRAM}" ${ARGS}
    OUTPUT_VARIABLE actual
    RESULT_VARIABLE status)
endif()

if(NORMALISE)
  string(REGEX REPLACE "([^ \n]+)\\([0-9]+\\): " "\\1(LINE): " actual
                       "${actual}")
endif()

if(DEFINED ACTUAL_OUT)
  file(WRITE "${ACTUAL_OUT}" "${actual}")
endif()

if(NOT "${status}" STREQUAL "${EXPECTED_STATUS}")
  message(FATAL_ERROR "${PROGRAM} exited with ${status}, expected ${EXPECTED_STATUS}")
endif()

set(expected "")
if(EXISTS "${GOLDEN}")
  file(READ "${GOLDEN}" expected)
endif()
if(NOT actual STREQUAL expected AND NOT "$ENV{UPDATE_GOLDEN}" STREQUAL "")
  file(WRITE "${GOLDEN}" "${actual}")
  message(STATUS "Updated ${GOLDEN}")
  set(expected "${actual}")
endif()
if(NOT actual STREQUAL expected)
  if(DEFINED ACTUAL_OUT)
    message(FATAL_ERROR "Output differs from ${GOLDEN}; it was written to ${ACTUAL_OUT}:\n  diff ${GOLDEN} ${ACTUAL_OUT}")
  endif()
  message(FATAL_ERROR "Output differs from ${GOLDEN}:\n${actual}")
endif()
