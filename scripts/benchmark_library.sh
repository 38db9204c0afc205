#!/usr/bin/env bash
# Measures the library's throughput: builds library_benchmark in the
# optimised build of its own (build-benchmark/, configured as
# run_benchmark.sh configures it) and runs it; arguments go to the program.
#
#   scripts/benchmark_library.sh [--smoke] [library_benchmark options]
#
# --smoke runs every benchmark once on documents a hundredth of the size,
# in a second or two: a check that everything works, not a measurement.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

smoke=()
if [ "${1:-}" = "--smoke" ]; then
  shift
  smoke=(--scale=0.01 --benchmark_min_time=0.001)
fi

install_missing cmake g++ libjsoncpp-dev libsimdjson-dev libgtest-dev libbenchmark-dev
cmake -S "$project_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --target library_benchmark --parallel "$(nproc 2>/dev/null || echo 2)"
"$build_dir/benchmark/library_benchmark" "${smoke[@]}" "$@"
