# shellcheck shell=bash
# Shared by the scripts, which source it after their own set -euo pipefail:
# the Debian packages they need, the parallelism, build steps whose output
# goes to a log, and the checks that a build uses the jsoncpp it was meant
# to.
#
# Exit statuses of every script (docs/ci.md): 0 clean, 1 the
# finding the script reports, 2 anything else. Any failure of a step run
# here is 2.

project_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
script_name=$(basename "$0")

# fail MESSAGE...: the message on stderr, then status 2.
fail() {
  echo "$script_name: $*" >&2
  exit 2
}

# A command that fails unchecked, in a function or a command substitution
# too, stops the script with status 2: its own status (often 1) would read
# as the script's finding.
set -E
trap 'exit 2' ERR

# Build and test parallelism: JOBS, or the processors this process may use.
build_jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case $build_jobs in
  '' | *[!0-9]* | 0*) fail "JOBS must be a positive number, not '$build_jobs'" ;;
esac

# The packages, listed once. base: what every build needs (make is only a
# Recommends of cmake). abi: readelf, nm and c++filt, and libabigail's
# abidiff, which scripts/compare_abi.sh uses. tested: a build with the project's own tests
# (BUILD_TESTING, on by default), which need GoogleTest. benchmark: Google
# Benchmark, its compare.py and the SciPy it needs. test: what
# scripts/run_tests.sh installs (locales for localedef, valgrind for
# scripts/library_coverage.sh, shellcheck for the scripts). report_check:
# Chromium and xmllint, which the tests of the HTML and JUnit reports use
# and skip without, visibly. fuzz: Clang and its libFuzzer and sanitizer
# runtimes, which scripts/fuzz.sh builds the fuzz target with. ci: all of
# them, and the Clang that CI builds with as well, so that no test skips
# there.
# shellcheck disable=SC2034
base_packages=(cmake make g++ libjsoncpp-dev libsimdjson-dev)
# shellcheck disable=SC2034
abi_packages=(binutils abigail-tools)
# shellcheck disable=SC2034
tested_packages=("${base_packages[@]}" libgtest-dev)
# shellcheck disable=SC2034
benchmark_packages=(libbenchmark-dev libbenchmark-tools python3-scipy)
# shellcheck disable=SC2034
test_packages=("${tested_packages[@]}" "${benchmark_packages[@]}"
               "${abi_packages[@]}" locales valgrind shellcheck)
# shellcheck disable=SC2034
report_check_packages=(chromium libxml2-utils)
# shellcheck disable=SC2034
fuzz_packages=(clang-14 libclang-rt-14-dev)
# shellcheck disable=SC2034
ci_packages=("${test_packages[@]}" "${report_check_packages[@]}" "${fuzz_packages[@]}")

# The log of build and install steps: start_log DIR starts a section of
# DIR/build.log (a script that runs another adds to the same log).
build_log=""
start_log() {
  mkdir -p "$1" || fail "cannot make the directory $1"
  build_log=$1/build.log
  echo "== $script_name" >>"$build_log"
}

# run_step WHAT COMMAND...: runs a build or install step with its output in
# the log; when it fails, the log's end goes to stderr and the status is 2.
# Without a log (a caller that only installs), the output goes to stderr.
run_step() {
  local what=$1
  shift
  if [ -z "$build_log" ]; then
    "$@" >&2 || fail "$what failed"
    return 0
  fi
  echo "\$ $*" >>"$build_log"
  if ! "$@" >>"$build_log" 2>&1; then
    echo "$script_name: $what failed; the end of $build_log:" >&2
    tail -n 40 "$build_log" >&2
    exit 2
  fi
}

# Installs the given Debian packages that are not installed yet, saying
# which on stderr first.
install_missing() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      fail "missing packages: ${missing[*]}; install them as root:" \
           "apt-get install -y ${missing[*]}"
    fi
    sudo=(sudo)
  fi
  echo "Installing ${missing[*]} (apt-get${build_log:+; output in $build_log})" >&2
  # sudo resets the environment, so the variable goes through env.
  run_step "apt-get update" \
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  run_step "installing ${missing[*]}" \
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "${missing[@]}"
}

# replace_file FILE COMMAND...: COMMAND's output becomes FILE, written to a
# temporary file beside it and renamed over it (FILE's mode kept), so that
# FILE is never seen half written. When COMMAND fails, FILE stays as it was
# and its status is returned.
replace_file() {
  local file=$1 temporary status=0
  shift
  temporary=$(mktemp "$(dirname "$file")/.$(basename "$file").XXXXXX") || return 2
  "$@" >"$temporary" || status=$?
  if [ "$status" -eq 0 ]; then
    chmod --reference="$file" "$temporary" 2>/dev/null || true
    mv -f "$temporary" "$file" || status=2
  fi
  rm -f "$temporary"
  return "$status"
}

# configure BUILD_DIR [CMAKE_ARGUMENT...]
configure() {
  local build_dir=$1
  shift
  run_step "configuring $build_dir" cmake -S "$project_dir" -B "$build_dir" "$@"
}

# build BUILD_DIR [cmake --build ARGUMENT...]
build() {
  local build_dir=$1
  shift
  run_step "building in $build_dir" \
    cmake --build "$build_dir" --parallel "$build_jobs" "$@"
}

# absolute_prefix PREFIX: PREFIX made absolute, or "system".
absolute_prefix() {
  if [ "$1" = system ]; then
    echo system
  elif [ -d "$1" ]; then
    (cd "$1" && pwd -P)
  else
    fail "$1 is not a directory (nor \"system\")"
  fi
}

# configure_against PREFIX BUILD_DIR [CMAKE_ARGUMENT...]: configures
# BUILD_DIR against the jsoncpp under PREFIX (absolute, or "system") and
# nothing else. The package configuration is named outright, so that a
# prefix holding none cannot fall back on the system's, and the one the
# cache ends up with is checked.
configure_against() {
  local prefix=$1 dir=$2
  shift 2
  local config=()
  if [ "$prefix" = system ]; then
    config=(-Ujsoncpp_DIR -DCMAKE_PREFIX_PATH=)
  else
    local file
    file=$(find "$prefix" \( -name jsoncppConfig.cmake -o -name jsoncpp-config.cmake \) \
             -path '*/cmake/jsoncpp/*' 2>/dev/null | head -n 1)
    [ -n "$file" ] || fail "no jsoncpp under $prefix (no cmake/jsoncpp/jsoncppConfig.cmake)"
    config=("-Djsoncpp_DIR=$(dirname "$file")" "-DCMAKE_PREFIX_PATH=$prefix")
  fi
  run_step "configuring $dir against $prefix" \
    env -u CMAKE_PREFIX_PATH cmake -S "$project_dir" -B "$dir" "${config[@]}" "$@"
  local found
  found=$(sed -n 's/^jsoncpp_DIR:[A-Z]*=//p' "$dir/CMakeCache.txt")
  if [ "$prefix" != system ]; then
    case $(cd "$found" 2>/dev/null && pwd -P) in
      "$prefix"/*) ;;
      *) fail "the build in $dir found jsoncpp in '$found', not under $prefix" ;;
    esac
  fi
}

# run_summary JSON: "DOCUMENTS DEVIATING" of a run, from the "summary"
# object that conformance_runner --json writes on a line of its own;
# DEVIATING counts every document that does not conform (deviations,
# changed texts, documents not read). Status 2 without a summary.
run_summary() {
  local line key value documents=""
  local deviating=0
  line=$(grep -m 1 '^  "summary": {' "$1" 2>/dev/null) ||
    fail "no summary in $1"
  documents=$(sed -n 's/.*[{ ]"documents": \([0-9][0-9]*\).*/\1/p' <<<"$line")
  [ -n "$documents" ] || fail "no document count in the summary of $1"
  for key in deviations text_changed not_read; do
    value=$(sed -n "s/.*[{ ]\"$key\": \([0-9][0-9]*\).*/\1/p" <<<"$line")
    deviating=$((deviating + ${value:-0}))
  done
  echo "$documents $deviating"
}

# loaded_jsoncpp PROGRAM: the real path of the libjsoncpp PROGRAM loads.
# conformance_runner says it when it knows --version ("loaded jsoncpp X from
# PATH"); otherwise, and for the other programs, ldd tells.
loaded_jsoncpp() {
  local program=$1 path=""
  if [ "$(basename "$program")" = conformance_runner ]; then
    path=$("$program" --version 2>/dev/null |
             sed -n 's/^loaded jsoncpp [^ ]* from //p' | head -n 1) || path=""
  fi
  # "NAME => PATH (ADDRESS)": the path is all between, blanks included.
  if [ -z "$path" ]; then
    path=$(ldd "$program" 2>/dev/null |
             sed -n 's/^[[:space:]]*libjsoncpp\.so[^[:space:]]* => \(\/.*\) (0x[0-9a-f]*)$/\1/p' |
             head -n 1) || path=""
  fi
  [ -n "$path" ] || fail "$program loads no libjsoncpp that ldd can find"
  readlink -f "$path"
}

# check_loads_from PREFIX PROGRAM...: each program loads its jsoncpp from
# under PREFIX (for "system", from outside the project); status 2 if not.
check_loads_from() {
  local prefix=$1 program library
  shift
  for program in "$@"; do
    library=$(loaded_jsoncpp "$program")
    if [ "$prefix" = system ]; then
      case $library in
        "$project_dir"/*) fail "$program loads $library, not the system's jsoncpp" ;;
      esac
    else
      case $library in
        "$prefix"/*) ;;
        *) fail "$program loads $library, not the jsoncpp under $prefix" ;;
      esac
    fi
  done
}

# check_preload FILE: FILE exists and the dynamic loader can preload it.
check_preload() {
  local preload=$1 message
  [ -f "$preload" ] || fail "the preload $preload does not exist"
  message=$(LD_PRELOAD=$preload /bin/true 2>&1) || true
  case $message in
    *"cannot be preloaded"*) fail "the preload $preload cannot be loaded: $message" ;;
  esac
}
