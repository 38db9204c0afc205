#!/usr/bin/env bash
# Compares the library's throughput between two jsoncpp installations, A and B:
#
#   scripts/compare_throughput.sh PREFIX_A PREFIX_B [--fail-slower PERCENT]
#       [other options of benchmark/throughput_comparison.py]
#       [-- library_benchmark options]
#
# A PREFIX is an installation prefix (one holding lib/.../cmake/jsoncpp/) or
# "system" for the installed library. Each side is built optimised in a
# directory of its own (build-throughput-a/ and build-throughput-b/, or
# BUILD_DIR_A and BUILD_DIR_B) against that jsoncpp only, then both run in
# turn on this machine and every benchmark gets a verdict: its change, and
# whether it is beyond the noise. PRELOAD_A or PRELOAD_B in the environment
# preloads a shared object into that side's runs only.
#
# Exit status: 0, or 1 when --fail-slower PERCENT is given and a benchmark is
# significantly slower on B by more than PERCENT; 2 on an error.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -lt 2 ]; then
  sed -n '2,17s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2
  exit 2
fi
prefix_a=$(absolute_prefix "$1")
prefix_b=$(absolute_prefix "$2")
shift 2
[ -z "${PRELOAD_A:-}" ] || check_preload "$PRELOAD_A"
[ -z "${PRELOAD_B:-}" ] || check_preload "$PRELOAD_B"

dir_a=${BUILD_DIR_A:-$project_dir/build-throughput-a}
dir_b=${BUILD_DIR_B:-$project_dir/build-throughput-b}
start_log "$dir_a"
install_missing "${base_packages[@]}" "${benchmark_packages[@]}"

# Configures and builds library_benchmark against one prefix.
build_side() {
  local prefix=$1 dir=$2
  start_log "$dir"
  echo "Building library_benchmark against $prefix in $dir" >&2
  configure_against "$prefix" "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  build "$dir" --target library_benchmark
  check_loads_from "$prefix" "$dir/benchmark/library_benchmark"
}
build_side "$prefix_a" "$dir_a"
build_side "$prefix_b" "$dir_b"

# compare.py and python3-scipy are Debian's, installed for Debian's python3.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
# Its status is the script's: 1 is the slowdown past --fail-slower.
status=0
"$python" "$project_dir/benchmark/throughput_comparison.py" "${options[@]}" \
  "$dir_a/benchmark/library_benchmark" "$dir_b/benchmark/library_benchmark" "$@" ||
  status=$?
exit "$status"
