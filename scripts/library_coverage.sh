#!/usr/bin/env bash
# Which of the functions that the installed jsoncpp exports the project's
# programs execute: builds suite_runner and api_runner (and with --runner
# conformance_runner) against PREFIX, runs them under Valgrind's callgrind
# with children traced, and compares the functions that ran in the library
# with its dynamic symbol table. Needs neither debug information nor the
# library's source, and never rebuilds the library.
#
#   scripts/library_coverage.sh [--runner] [--json FILE] [--floor PERCENT]
#                               [PREFIX] [-- PROGRAM ARGS...]
#
# PREFIX is an installation prefix handed to CMake as CMAKE_PREFIX_PATH, or
# "system" (the default) for the installed library; the build goes to
# $BUILD_DIR (default build-coverage/ in the project). With "-- PROGRAM
# ARGS...", that command is run under callgrind instead of the programs.
# Prints "N of M exported functions executed (P%)", the count per class,
# the functions never executed by class, and apart from them those that no
# public call reaches (scripts/coverage/unreachable.txt, with the reason).
#
# The build's output is in build.log in the build directory.
#
# Exit status: 0, 1 when the share is below --floor, 2 on an error.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
  echo "Usage: scripts/library_coverage.sh [--runner] [--json FILE]" \
       "[--floor PERCENT] [PREFIX] [-- PROGRAM ARGS...]" >&2
  exit 2
}

runner=no
json_out=-
floor=""
prefix=system
command=()
while [ $# -gt 0 ]; do
  case $1 in
    --runner) runner=yes; shift ;;
    --json) [ $# -ge 2 ] || usage; json_out=$2; shift 2 ;;
    --floor) [ $# -ge 2 ] || usage; floor=$2; shift 2 ;;
    --help|-h) usage ;;
    --) shift; command=("$@"); break ;;
    -*) echo "library_coverage.sh: unknown option $1" >&2; usage ;;
    *) prefix=$1; shift ;;
  esac
done
if [ -n "$floor" ] && ! [[ $floor =~ ^[0-9]+(\.[0-9]+)?$ ]]; then
  echo "library_coverage.sh: --floor takes a percentage, not '$floor'" >&2
  exit 2
fi
if [ "$json_out" != - ]; then
  json_dir=$(cd "$(dirname "$json_out")" && pwd) ||
    fail "--json $json_out: no directory $(dirname "$json_out")"
  json_out=$json_dir/$(basename "$json_out")
fi

prefix=$(absolute_prefix "$prefix")
build_dir=${BUILD_DIR:-$project_dir/build-coverage}
start_log "$build_dir"
install_missing "${base_packages[@]}" valgrind binutils python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Against the jsoncpp under PREFIX only, and every program must load it.
targets=(suite_runner api_runner)
[ "$runner" = yes ] && targets+=(conformance_runner)
configure_against "$prefix" "$build_dir" -DBUILD_TESTING=OFF
build "$build_dir" --target "${targets[@]}"
api_runner=$build_dir/api_runner/api_runner
check_loads_from "$prefix" "$api_runner" "$build_dir/suite_runner/suite_runner"
library=$(loaded_jsoncpp "$api_runner")

# profile MAX_STATUS COMMAND...: runs COMMAND under callgrind; a status
# above MAX_STATUS is an error.
profile() {
  local max_status=$1 status=0
  shift
  valgrind --tool=callgrind --trace-children=yes --demangle=no \
    --compress-strings=no --callgrind-out-file="$work/callgrind.%p" \
    --log-file="$work/valgrind.%p.log" "$@" >"$work/output.txt" || status=$?
  if [ "$status" -gt "$max_status" ]; then
    echo "library_coverage.sh: $* exited with $status under callgrind" >&2
    exit 2
  fi
}

if [ ${#command[@]} -gt 0 ]; then
  profile 255 "${command[@]}"
else
  profile 0 "$build_dir/suite_runner/suite_runner"
  # The known failures make api_runner exit with 1.
  profile 1 "$api_runner"
  if [ "$runner" = yes ]; then
    # The bundled corpus deviates on 1.9.5: the runner exits with 1.
    profile 1 "$build_dir/conformance/conformance_runner"
  fi
fi

percent=$(python3 "$project_dir/scripts/coverage/library_coverage.py" \
  "$library" "$project_dir/scripts/coverage/unreachable.txt" "$json_out" \
  "$work"/callgrind.* 2> "$work/percent") || {
  cat "$work/percent" >&2
  exit 2
}
printf '%s\n' "$percent"
share=$(sed -n 's/^PERCENT //p' "$work/percent")
if [ -n "$floor" ] && awk -v s="$share" -v f="$floor" 'BEGIN { exit !(s < f) }'; then
  echo "Below the floor of $floor%: $share%" >&2
  exit 1
fi
exit 0
