#!/usr/bin/env bash
# Measures conformance_runner against a plain in-process loop doing the same
# parses and writes, and against one process per document, on a corpus
# (default: the bundled one) repeated to at least 5,000 documents, in an
# optimised build of its own (build-benchmark/). Prints the ratios.
#
#   scripts/benchmark_runner.sh [CORPUS_DIR [ROUNDS]]
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

install_missing cmake g++ libjsoncpp-dev libsimdjson-dev libgtest-dev
cmake -S "$project_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" \
  --target conformance_runner conformance_benchmark conformance_one_document \
  --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null
"$build_dir/tests/conformance/conformance_benchmark" \
  "${1:-$project_dir/corpus}" \
  "$build_dir/conformance/conformance_runner" \
  "$build_dir/tests/conformance/conformance_one_document" \
  "${2:-3}"
