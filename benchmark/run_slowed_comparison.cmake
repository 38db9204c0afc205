# Compares library_benchmark with itself, a shim preloaded into side B that
# makes == on values do its work twice. The comparison must name that
# benchmark as slower, significantly and beyond the gate of --fail-slower,
# and the benchmarks it leaves alone as unchanged.
#
#   cmake -DPYTHON=... -DCOMPARISON=throughput_comparison.py
#         -DPROGRAM=library_benchmark -DPRELOAD=shim.so -DWORK_DIR=...
#         -P run_slowed_comparison.cmake
#
# The documents are small and the runs short; the 2x slowdown is large
# beside the noise of a loaded machine, and the other benchmarks count as
# unchanged unless 25% apart, so that load alone does not fail the test.

set(ENV{PRELOAD_B} "${PRELOAD}")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND "${PYTHON}" "${COMPARISON}"
    --rounds 10 --repetitions 1 --min-change 25 --fail-slower 50
    --work-dir "${WORK_DIR}"
    "${PROGRAM}" "${PROGRAM}"
    --
    "--benchmark_filter=^(compare|copy|read_legacy)/string-heavy$"
    --benchmark_min_time=0.04 --scale=0.02
  OUTPUT_VARIABLE report
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
message("${report}")

if(NOT status STREQUAL "1")
  message(FATAL_ERROR "the comparison exited with ${status}, expected 1 "
                      "(slower beyond --fail-slower):\n${errors}")
endif()

if(NOT errors MATCHES "Slower by more than 50%: comparing string-heavy with ==\n")
  message(FATAL_ERROR "the gate of --fail-slower did not name the comparison:\n${errors}")
endif()

set(expected_verdicts
  "  comparing string-heavy with ==: [0-9]+% slower, significant \\(p=[^)]*\\)\n"
  "  copying string-heavy: no change \\([^)]*\\)\n"
  "  reading string-heavy with Json::Reader: no change \\([^)]*\\)\n")
foreach(verdict IN LISTS expected_verdicts)
  if(NOT report MATCHES "${verdict}")
    message(FATAL_ERROR "the comparison did not report: ${verdict}")
  endif()
endforeach()
string(REGEX MATCHALL "\n  [^\n]+" verdicts "${report}")
list(LENGTH verdicts verdict_count)
if(NOT verdict_count EQUAL 3)
  message(FATAL_ERROR "the comparison reported ${verdict_count} benchmarks, expected 3")
endif()
