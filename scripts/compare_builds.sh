#!/usr/bin/env bash
# Compares two jsoncpp builds: builds conformance_runner against each
# installation, runs both on the same corpus and prints what changed from A
# to B (the runner's --baseline comparison), then compares their throughput
# with scripts/compare_throughput.sh.
#
#   scripts/compare_builds.sh [--no-throughput] [--fail-slower PERCENT]
#                             PREFIX_A PREFIX_B [PATH...]
#
# PREFIX is an installation prefix handed to CMake as CMAKE_PREFIX_PATH, or
# "system" for the installed library. Each is built in a directory of its
# own under $BUILD_ROOT (default build-compare/ in the project), or once
# when both are the same. PATHs are run as the runner runs them; without
# one, the bundled corpus.
#
# Environment:
#   PRELOAD_A, PRELOAD_B  a shim preloaded (LD_PRELOAD) in that side's runs
#   RUNNER_A, RUNNER_B    a conformance_runner already built for that side,
#                         used instead of building one
#
# Exit status: the comparison's (0 nothing changed, 1 something did, 2 an
# error), or the throughput comparison's when that is higher.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
  echo "Usage: scripts/compare_builds.sh [--no-throughput]" \
       "[--fail-slower PERCENT] PREFIX_A PREFIX_B [PATH...]" >&2
  exit 2
}

throughput=yes
fail_slower=()
while [ $# -gt 0 ]; do
  case $1 in
    --no-throughput) throughput=no; shift ;;
    --fail-slower)
      [ $# -ge 2 ] || usage
      fail_slower=(--fail-slower "$2"); shift 2 ;;
    --fail-slower=*) fail_slower=(--fail-slower "${1#*=}"); shift ;;
    --help|-h) usage ;;
    --) shift; break ;;
    -*) echo "compare_builds.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || usage
prefix_a=$1
prefix_b=$2
shift 2
paths=("$@")

build_root=${BUILD_ROOT:-$project_dir/build-compare}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An absolute prefix, or "system".
absolute_prefix() {
  if [ "$1" = system ]; then
    echo system
  elif [ -d "$1" ]; then
    (cd "$1" && pwd)
  else
    echo "compare_builds.sh: $1 is not a directory (nor \"system\")" >&2
    exit 2
  fi
}

# build_runner PREFIX BUILD_DIR: builds conformance_runner against PREFIX.
# The found jsoncpp is forgotten first, so that a build directory that was
# configured for another prefix finds this one.
build_runner() {
  local prefix=$1 dir=$2
  local log="$work/build.log"
  local arguments=(-S "$project_dir" -B "$dir" -DBUILD_TESTING=OFF
                   -Ujsoncpp_DIR)
  local environment=(env)
  if [ "$prefix" = system ]; then
    arguments+=(-DCMAKE_PREFIX_PATH=)
    environment+=(-u CMAKE_PREFIX_PATH)
  else
    arguments+=("-DCMAKE_PREFIX_PATH=$prefix")
  fi
  if ! "${environment[@]}" cmake "${arguments[@]}" >"$log" 2>&1 ||
     ! cmake --build "$dir" --target conformance_runner --parallel "$jobs" \
       >>"$log" 2>&1; then
    cat "$log" >&2
    echo "compare_builds.sh: building against $prefix failed" >&2
    exit 2
  fi
  # The configure step names the jsoncpp it found.
  grep -- '^-- jsoncpp ' "$log" | sed 's/^-- /  /' >&2 || true
}

# run_side PRELOAD RUNNER ARGUMENT...: the runner, with the shim preloaded
# when one is given (AddressSanitizer then lets it come first).
run_side() {
  local preload=$1 runner=$2
  shift 2
  if [ -n "$preload" ]; then
    LD_PRELOAD="$preload" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$runner" "$@"
  else
    "$runner" "$@"
  fi
}

prefix_a=$(absolute_prefix "$prefix_a")
prefix_b=$(absolute_prefix "$prefix_b")
runner_a=${RUNNER_A:-}
runner_b=${RUNNER_B:-}
if [ -z "$runner_a" ] || [ -z "$runner_b" ]; then
  install_missing "${base_packages[@]}"
fi
if [ -z "$runner_a" ]; then
  echo "Building conformance_runner against $prefix_a" >&2
  build_runner "$prefix_a" "$build_root/a"
  runner_a="$build_root/a/conformance/conformance_runner"
fi
if [ -z "$runner_b" ]; then
  if [ -z "${RUNNER_A:-}" ] && [ "$prefix_b" = "$prefix_a" ]; then
    runner_b=$runner_a
  else
    echo "Building conformance_runner against $prefix_b" >&2
    build_runner "$prefix_b" "$build_root/b"
    runner_b="$build_root/b/conformance/conformance_runner"
  fi
fi

describe() {
  echo "$1: $2${3:+ with LD_PRELOAD=$3}"
}
describe A "$prefix_a" "${PRELOAD_A:-}"
describe B "$prefix_b" "${PRELOAD_B:-}"

# A's results are B's baseline. A's own report is not shown: a deviation
# that both builds have is no change.
status=0
run_side "${PRELOAD_A:-}" "$runner_a" --json "$work/a.json" -- "${paths[@]}" \
  >"$work/a.txt" || status=$?
if [ "$status" -ge 2 ]; then
  echo "compare_builds.sh: the run against $prefix_a failed" >&2
  exit 2
fi
status=0
run_side "${PRELOAD_B:-}" "$runner_b" --baseline "$work/a.json" \
  --json "$work/b.json" -- "${paths[@]}" || status=$?
if [ "$status" -ge 2 ]; then
  echo "compare_builds.sh: the run against $prefix_b failed" >&2
  exit 2
fi

if [ "$throughput" = yes ]; then
  compare_throughput="$project_dir/scripts/compare_throughput.sh"
  if [ ! -x "$compare_throughput" ]; then
    echo "compare_builds.sh: $compare_throughput not found;" \
         "--no-throughput compares conformance only" >&2
    exit 2
  fi
  echo
  throughput_status=0
  PRELOAD_A="${PRELOAD_A:-}" PRELOAD_B="${PRELOAD_B:-}" \
    "$compare_throughput" "$prefix_a" "$prefix_b" "${fail_slower[@]}" ||
    throughput_status=$?
  [ "$throughput_status" -gt "$status" ] && status=$throughput_status
fi
exit "$status"
