#!/usr/bin/env bash
# Measures conformance_runner in an optimised build of its own
# (build-benchmark/, or $BUILD_DIR), each figure a ratio of times measured
# side by side in one run:
# - on a corpus (default: the bundled one) repeated to at least 5,000
#   documents, against a plain in-process loop doing the same parses and
#   writes, and against one process per document;
# - on --generate N (default 1,000,000) at 1, 2, 4 and all jobs: documents
#   per second and speed-ups, against the library's own parse and write of
#   the same documents, and the reference parser's parse of them alone;
# - the peers: a run with every peer built and with each alone against
#   --peers none, on the corpus (copied to 5,000 documents) and on
#   --generate N/10 (default 100,000).
#
#   scripts/benchmark_runner.sh [--smoke] [--generate N] [CORPUS_DIR [ROUNDS]]
#
# --smoke runs both on few documents, to show that they build and run; its
# figures mean little. The build's output is in build.log in the build
# directory.
#
# Exit status: 0, or 2 when the build or a benchmark fails.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

generated=1000000
minimum=5000
rounds=3
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) generated=2000; minimum=200; rounds=1; shift ;;
    --generate)
      [ $# -ge 2 ] || fail "--generate takes a number of documents"
      generated=$2; shift 2 ;;
    *) break ;;
  esac
done
corpus=${1:-$project_dir/corpus}
rounds=${2:-$rounds}

start_log "$build_dir"
install_missing "${tested_packages[@]}"
configure "$build_dir" -DCMAKE_BUILD_TYPE=Release
build "$build_dir" \
  --target conformance_runner conformance_benchmark conformance_one_document \
           conformance_generated_benchmark conformance_peers_benchmark
echo "-- the runner on a corpus"
"$build_dir/benchmark/conformance_benchmark" "$corpus" \
  "$build_dir/conformance/conformance_runner" \
  "$build_dir/benchmark/conformance_one_document" "$rounds" "$minimum" ||
  fail "conformance_benchmark failed"
echo "-- the runner on generated documents"
"$build_dir/benchmark/conformance_generated_benchmark" \
  "$build_dir/conformance/conformance_runner" "$generated" ||
  fail "conformance_generated_benchmark failed"
echo "-- the peers"
"$build_dir/benchmark/conformance_peers_benchmark" \
  "$build_dir/conformance/conformance_runner" "$corpus" "$((generated / 10))" "$rounds" ||
  fail "conformance_peers_benchmark failed"
