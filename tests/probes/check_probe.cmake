# Checks document_probe's command line.
#
#   cmake -DPROBE=... -DDOCUMENT=file -P check_probe.cmake

# Runs the probe with ARGN; fails unless the status is STATUS, the
# standard output matches OUT and the standard error matches ERR.
function(expect_run status out err)
  execute_process(COMMAND "${PROBE}" ${ARGN}
    OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err RESULT_VARIABLE run_status)
  if(NOT run_status EQUAL status OR NOT run_out MATCHES "${out}"
     OR NOT run_err MATCHES "${err}")
    message(FATAL_ERROR "document_probe ${ARGN}: status ${run_status}\n"
                        "${run_out}\n${run_err}")
  endif()
endfunction()

expect_run(0 "^usage: .*--locale NAME.*--help" "^$" --help)
expect_run(2 "^$" "--locale needs a NAME" --locale)
expect_run(2 "^$" "unknown option --bogus" --bogus "${DOCUMENT}")
expect_run(2 "^$" "usage: " )
# The settings as JSON before the first file, with the profile's choices.
expect_run(0
  "^settings {[^\n]*\"failIfExtra\":true[^\n]*\"rejectDupKeys\":false[^\n]*\"strictRoot\":false}\n[^\n]*n_number_plus.json \\(4 bytes\\)"
  "^$" "${DOCUMENT}")
expect_run(0 "^locale C\nsettings {" "^$" --locale C "${DOCUMENT}")
