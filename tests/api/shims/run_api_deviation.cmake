# Runs api_runner with a shim preloaded in front of the JSON library: the
# run must exit with 1 and report each of CASES as FAILED, with its records.
#
#   cmake -DPRELOAD=shim.so -DAPI_RUNNER=... -DCASES=a;b [-DACTUAL_OUT=file]
#         -P run_api_deviation.cmake

# Only api_runner sees the shim, not this cmake process.
if(DEFINED ENV{LD_PRELOAD} AND NOT "$ENV{LD_PRELOAD}" STREQUAL "")
  set(ENV{LD_PRELOAD} "${PRELOAD}:$ENV{LD_PRELOAD}")
else()
  set(ENV{LD_PRELOAD} "${PRELOAD}")
endif()
# AddressSanitizer wants its runtime first; the shim has to come first.
if(DEFINED ENV{ASAN_OPTIONS} AND NOT "$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:verify_asan_link_order=0")
else()
  set(ENV{ASAN_OPTIONS} "verify_asan_link_order=0")
endif()

execute_process(COMMAND "${API_RUNNER}"
  OUTPUT_VARIABLE report RESULT_VARIABLE status)
if(DEFINED ACTUAL_OUT)
  file(WRITE "${ACTUAL_OUT}" "${report}")
endif()
if(NOT status EQUAL 1)
  message(FATAL_ERROR "api_runner exited with ${status}, expected 1:\n${report}")
endif()
foreach(case IN LISTS CASES)
  string(FIND "${report}" "Testing ${case}: FAILED\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "api_runner did not report ${case} as FAILED:\n${report}")
  endif()
  string(FIND "${report}" "* Detail of ${case} test failure:\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "api_runner printed no records for ${case}")
  endif()
endforeach()
if(NOT report MATCHES "\n[0-9]+/[0-9]+ tests passed \\([0-9]+ failure\\(s\\)\\)\n$")
  message(FATAL_ERROR "api_runner did not end with a summary of failed cases")
endif()
