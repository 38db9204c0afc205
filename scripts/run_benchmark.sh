#!/usr/bin/env bash
# Measures one passing check of each form against GoogleTest's assertions and
# the bare comparison, in an optimised build of its own (build-benchmark/).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

install_missing cmake g++ libjsoncpp-dev libgtest-dev libbenchmark-dev
cmake -S "$project_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build_dir" --target check_benchmark --parallel "$(nproc 2>/dev/null || echo 2)"
"$build_dir/tests/check_benchmark" "$@"
