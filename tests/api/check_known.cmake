# api_runner --known through its command line: the installed library's file
# passes, a file missing a case fails, a file naming a passing case fails,
# and bad files are refused with status 2 before anything runs.
#
#   cmake -DAPI_RUNNER=... -DKNOWN=file -DSCRATCH_DIR=dir -P check_known.cmake

# Runs api_runner with ARGN; sets out, err and status in the caller.
function(run_api)
  execute_process(COMMAND "${API_RUNNER}" ${ARGN}
    OUTPUT_VARIABLE run_out ERROR_VARIABLE run_err RESULT_VARIABLE run_status)
  set(out "${run_out}" PARENT_SCOPE)
  set(err "${run_err}" PARENT_SCOPE)
  set(status "${run_status}" PARENT_SCOPE)
endfunction()

# Fails with WHAT unless the condition in ARGN holds.
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}\nstatus ${status}\n${out}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
file(MAKE_DIRECTORY "${SCRATCH_DIR}")
file(STRINGS "${KNOWN}" entries REGEX "^[^#]")
list(LENGTH entries known_count)
execute_process(COMMAND "${API_RUNNER}" --list-tests OUTPUT_VARIABLE listing)
string(REGEX MATCHALL "[^\n]+" names "${listing}")
list(LENGTH names total)
math(EXPR passing "${total} - ${known_count}")

run_api(--known "${KNOWN}")
expect("the known file: status 0" status EQUAL 0)
expect("the known file: summary"
  out MATCHES "\n${passing}/${total} tests passed \\(${known_count} known failure\\(s\\)\\)\n$")
string(REGEX MATCHALL "FAILED \\(known\\)\n" marked "${out}")
list(LENGTH marked marked_count)
expect("the known file: every failure marked" marked_count EQUAL known_count)

# The first entry left out: its case fails unknown.
list(GET entries 0 first)
string(REGEX REPLACE " *#.*" "" first_name "${first}")
list(REMOVE_AT entries 0)
string(JOIN "\n" missing ${entries})
file(WRITE "${SCRATCH_DIR}/missing.txt" "${missing}\n")
run_api(--known "${SCRATCH_DIR}/missing.txt")
expect("a case missing: status 1" status EQUAL 1)
expect("a case missing: its line"
  out MATCHES "Testing ${first_name}: FAILED\n")
expect("a case missing: summary" out MATCHES "\\(1 failure\\(s\\), ")

# A case listed that passes: reported, and the run fails.
file(WRITE "${SCRATCH_DIR}/passes.txt" "PathTest/resolvesKeysAndIndices  # passes\n")
run_api(--known "${SCRATCH_DIR}/passes.txt" --test PathTest/resolvesKeysAndIndices
        --test VersionTest/macrosAgree)
expect("a known case passing: status 1" status EQUAL 1)
expect("a known case passing: its line"
  out MATCHES "PathTest/resolvesKeysAndIndices: OK \\(known to fail, passed\\)\n")
expect("a known case passing: summary"
  out MATCHES "\n2/2 tests passed \\(1 known to fail, passed\\)\n$")

# Bad files: status 2, a message naming the problem, no case run.
file(WRITE "${SCRATCH_DIR}/unknown.txt" "# comment\n\nNoSuch/case  # a note\n")
file(WRITE "${SCRATCH_DIR}/no_note.txt" "PathTest/resolvesKeysAndIndices\n")
file(WRITE "${SCRATCH_DIR}/not_a_name.txt" "resolves keys  # a note\n")
file(MAKE_DIRECTORY "${SCRATCH_DIR}/directory")
foreach(row IN ITEMS
    "unknown.txt|unknown.txt:3: no case named 'NoSuch/case'"
    "no_note.txt|no_note.txt:1: no note after '#'"
    "not_a_name.txt|not_a_name.txt:1: 'resolves keys' is not a case name"
    "absent.txt|absent.txt: cannot be read"
    "directory|directory: cannot be read")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 message)
  run_api(--known "${SCRATCH_DIR}/${name}")
  expect("${name}: status 2" status EQUAL 2)
  string(FIND "${err}" "${message}" at)
  expect("${name}: message '${message}'" NOT at EQUAL -1)
  string(LENGTH "${out}" out_length)
  expect("${name}: nothing run" out_length EQUAL 0)
endforeach()
run_api(--known)
string(LENGTH "${out}" out_length)
expect("--known without FILE: status 2" status EQUAL 2 AND out_length EQUAL 0)

run_api(--help)
expect("--help: status 0" status EQUAL 0)
expect("--help: --known documented" out MATCHES "--known FILE")
