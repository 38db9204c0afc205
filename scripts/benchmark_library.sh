#!/usr/bin/env bash
# Measures the library's throughput: builds library_benchmark in the
# optimised build of its own (build-benchmark/, configured as
# run_benchmark.sh configures it) and runs it; arguments go to the program.
#
#   scripts/benchmark_library.sh [--smoke] [library_benchmark options]
#
# --smoke runs every benchmark once on documents a hundredth of the size,
# in a second or two: a check that everything works, not a measurement.
# The build's output is in build.log in the build directory.
#
# Exit status: 0, or 2 when the build or the benchmark fails.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

smoke=()
if [ "${1:-}" = "--smoke" ]; then
  shift
  smoke=(--scale=0.01 --benchmark_min_time=0.001)
fi

start_log "$build_dir"
install_missing "${tested_packages[@]}" "${benchmark_packages[@]}"
configure "$build_dir" -DCMAKE_BUILD_TYPE=Release
build "$build_dir" --target library_benchmark
"$build_dir/benchmark/library_benchmark" "${smoke[@]}" "$@" ||
  fail "library_benchmark failed"
