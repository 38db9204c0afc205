#!/usr/bin/env bash
# Builds suite_runner and the deviation shims of tests/deviations/ with GCC
# and with Clang, runs each suite_runner without a shim and under every shim
# of its own build, and compares the two compilers' reports byte for byte
# (line numbers included, unlike the golden files).
#
#   scripts/compare_compilers.sh [CMAKE_ARGUMENT...]
#
# Builds in $BUILD_DIR/gcc and $BUILD_DIR/clang (default build-compilers/ in
# the project), each build's output in build.log there, and keeps the
# reports in $BUILD_DIR/reports/. Arguments go to both configure steps.
#
# Environment:
#   BUILD_DIR   the directory of both builds (default build-compilers/)
#   GCC_CXX     the GCC compiler (default g++)
#   CLANG_CXX   the Clang compiler (default clang++-14)
#
# Exit status: 0 all reports identical, 1 one differs (shown as a diff), 2 an
# error (a missing compiler, a failed build or a run that did not exit
# with 0).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build_root=${BUILD_DIR:-$project_dir/build-compilers}

# What the shims' build needs; a failed install is an error here (status 2),
# not a difference.
start_log "$build_root"
install_missing "${tested_packages[@]}"

# The shims that the deviation tests use, in their order.
shims=()
while IFS= read -r shim; do
  shims+=("$shim")
done < <(sed -n 's/^add_deviation(\([A-Za-z0-9_]*\).*/\1/p' \
           "$project_dir/tests/deviations/CMakeLists.txt")
[ ${#shims[@]} -gt 0 ] ||
  fail "no add_deviation in tests/deviations/CMakeLists.txt"

# Both compilers, found before anything is built.
gcc_cxx=$(command -v "${GCC_CXX:-g++}") ||
  fail "${GCC_CXX:-g++} not found"
clang_cxx=$(command -v "${CLANG_CXX:-clang++-14}") ||
  fail "${CLANG_CXX:-clang++-14} not found (Debian: apt-get install clang-14)"

# build_with NAME COMPILER CMAKE_ARGUMENT...: suite_runner and the shims in
# $build_root/NAME, built with COMPILER (a path).
build_with() {
  local name=$1 compiler=$2
  shift 2
  local dir="$build_root/$name"
  local targets=(suite_runner)
  local shim
  for shim in "${shims[@]}"; do
    targets+=("deviation_$shim")
  done
  start_log "$dir"
  echo "Building suite_runner and ${#shims[@]} shims with $compiler in $dir" \
       "(output in $build_log)" >&2
  configure "$dir" -DBUILD_TESTING=ON "-DCMAKE_CXX_COMPILER=$compiler" "$@"
  build "$dir" --target "${targets[@]}"
}

# report NAME SHIM: the report of NAME's suite_runner, with NAME's build of
# SHIM preloaded unless SHIM is "none", in $build_root/reports/NAME/SHIM.txt.
report() {
  local name=$1 shim=$2
  local dir="$build_root/$name"
  local out="$build_root/reports/$name/$shim.txt"
  local preload=()
  if [ "$shim" != none ]; then
    local library="$dir/tests/deviations/libdeviation_$shim.so"
    [ -f "$library" ] || fail "$library not found"
    # AddressSanitizer then lets the shim come first.
    local asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    preload=(env "LD_PRELOAD=$library${LD_PRELOAD:+:$LD_PRELOAD}"
             "ASAN_OPTIONS=$asan")
  fi
  mkdir -p "$build_root/reports/$name"
  local status=0
  "${preload[@]}" "$dir/suite_runner/suite_runner" >"$out" || status=$?
  [ "$status" -eq 0 ] ||
    fail "suite_runner of the $name build exited with $status under $shim"
}

build_with gcc "$gcc_cxx" "$@"
build_with clang "$clang_cxx" "$@"

status=0
for shim in none "${shims[@]}"; do
  report gcc "$shim"
  report clang "$shim"
  gcc_report="$build_root/reports/gcc/$shim.txt"
  clang_report="$build_root/reports/clang/$shim.txt"
  if cmp -s "$gcc_report" "$clang_report"; then
    echo "identical: $shim"
  else
    echo "differ: $shim"
    diff -u --label "gcc/$shim.txt" --label "clang/$shim.txt" \
      "$gcc_report" "$clang_report" || true
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "GCC and Clang print the same report without a shim and under" \
       "${#shims[@]} shims"
fi
exit "$status"
