#!/usr/bin/env bash
# Runs the project's benchmarks, one section after another, in an optimised
# build of their own (build-benchmark/, or $BUILD_DIR). Each section prints
# its figures as ratios of times measured side by side in the same run.
#
#   scripts/run_benchmark.sh [--smoke] [SECTION...]
#
# --smoke runs each section for a few milliseconds only, to show that it
# builds and runs; its figures mean nothing. With no SECTION, all run but
# those that take minutes, which run only when named. The build's output is
# in build.log in the build directory.
#
# Exit status: 0, or 2 when a build or a benchmark fails or a SECTION is
# unknown.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}

smoke=()
if [ "${1:-}" = "--smoke" ]; then
  smoke=(--smoke)
  shift
fi

# The sections, in the order they run; section NAME is the function
# section_NAME below.
sections=(check runner library peers minimize)
# Named only: they take minutes.
named_sections=(fuzzing)

# Cost of one passing check of each form against GoogleTest's assertions and
# the bare comparison.
section_check() {
  build "$build_dir" --target check_benchmark
  "$build_dir/benchmark/check_benchmark" "${smoke[@]}" ||
    fail "check_benchmark failed"
}

# The conformance runner against an in-process loop and one process per
# document, and on generated documents at several job counts.
section_runner() {
  "$project_dir/scripts/benchmark_runner.sh" "${smoke[@]}"
}

# The library's throughput on generated documents of four shapes, with
# simdjson on the same bytes as the limit beside it.
section_library() {
  "$project_dir/scripts/benchmark_library.sh" "${smoke[@]}"
}

# Each peer's parse and conversion per document of the bundled corpus,
# beside jsoncpp's, and their ratios to it.
section_peers() {
  build "$build_dir" --target peer_benchmark
  local options=()
  if [ ${#smoke[@]} -gt 0 ]; then options=(--benchmark_min_time=0.001); fi
  "$build_dir/benchmark/peer_benchmark" "${options[@]}" ||
    fail "peer_benchmark failed"
}

# --minimize on one large generated-like document with one deviation deep
# inside (1 MB; 20 KB under --smoke): its time and the reproducer's size; then
# a run without deviations with and without --minimize, which must cost the
# same.
section_minimize() {
  build "$build_dir" --target conformance_runner
  local runner="$build_dir/conformance/conformance_runner" elements=16000
  if [ ${#smoke[@]} -gt 0 ]; then elements=500; fi
  # Not local: the trap runs after the function has returned.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/deviating" "$work/conforming"
  {
    printf '['
    printf '{"a":[1,"two",null,2.5],"b":true},%.0s' $(seq "$elements")
    printf '[[{"c":[[true,{"d":[01]}]]}]]'
    printf ',{"e":[false,"x",-3e2],"f":{}}%.0s' $(seq "$elements")
    printf ']'
  } > "$work/deviating/doc.json"
  sed 's/\[01\]/[1]/' "$work/deviating/doc.json" > "$work/conforming/doc.json"
  local start end plain_status=0 status=0 plain
  start=$(date +%s%N)
  "$runner" --records none "$work/deviating" > "$work/plain.txt" || plain_status=$?
  end=$(date +%s%N)
  [ "$plain_status" -eq 1 ] ||
    fail "conformance_runner exited with $plain_status"
  plain=$(( (end - start) / 1000000 ))
  start=$(date +%s%N)
  "$runner" --minimize --records none "$work/deviating" > "$work/out.txt" || status=$?
  end=$(date +%s%N)
  if [ "$status" -ne 1 ]; then
    fail "conformance_runner --minimize exited with $status"
  fi
  echo "$(wc -c < "$work/deviating/doc.json") bytes, one deviation deep inside: the run" \
    "takes $plain ms, with --minimize $(( (end - start) / 1000000 )) ms:"
  grep 'reproducer:' "$work/out.txt" ||
    fail "conformance_runner --minimize printed no reproducer"
  for option in "" --minimize; do
    start=$(date +%s%N)
    "$runner" --records none ${option:+"$option"} "$work/conforming" > "$work/none.txt"
    end=$(date +%s%N)
    echo "no deviation, ${option:-without --minimize}: $(( (end - start) / 1000000 )) ms"
  done
  rm -rf "$work"
}

# The fuzz target against --generate on deviations planted on combinations
# of shapes, on the same CPU time (minutes: named only).
section_fuzzing() {
  "$project_dir/scripts/benchmark_fuzzing.sh" "${smoke[@]}"
}

selected=("$@")
[ ${#selected[@]} -eq 0 ] && selected=("${sections[@]}")
for section in "${selected[@]}"; do
  if ! declare -F "section_$section" >/dev/null; then
    fail "unknown section '$section'; sections: ${sections[*]} ${named_sections[*]}"
  fi
done

start_log "$build_dir"
install_missing "${tested_packages[@]}" "${benchmark_packages[@]}"
configure "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
for section in "${selected[@]}"; do
  echo "== Benchmark section: $section"
  "section_$section"
done
