#!/usr/bin/env bash
# Builds the programs against the installed jsoncpp, in build-suite/ (or
# $BUILD_DIR) without the project's own tests, and prints the report of
# suite_runner, and nothing else, on stdout; the build's output is in
# build.log in the build directory.
# Arguments go to the configure step, for example
#   scripts/run_suite.sh -DCMAKE_PREFIX_PATH=/opt/jsoncpp-1.9.6
#
# Exit status: 0 every case passed, 1 some failed, 2 an error (the build, or
# a report without its summary line).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-suite}

start_log "$build_dir"
install_missing "${base_packages[@]}"
configure "$build_dir" -DBUILD_TESTING=OFF "$@"
build "$build_dir"
# suite_runner itself always exits with 0: the outcome is its last line.
report=$build_dir/suite_report.txt
"$build_dir/suite_runner/suite_runner" | tee "$report" ||
  fail "running suite_runner failed (status $?)"
case $(tail -n 1 "$report") in
  "All "*" tests passed") exit 0 ;;
  [0-9]*"/"[0-9]*" tests passed ("*")") exit 1 ;;
  *) fail "suite_runner's report ends without its summary line" ;;
esac
