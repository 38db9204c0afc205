#!/usr/bin/env bash
# Builds the fuzz target with Clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), fuzzes the library for a given time with the
# known kinds, then triages every input the engine saved through
# conformance_runner (isolated workers, --minimize, --known --known-by-part,
# as the target counts kinds) and prints the new kinds with their
# reproducers. See docs/fuzzing.md.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
  cat <<'EOF'
Usage: scripts/fuzz.sh [OPTION...]

Builds fuzz/conformance_fuzzer with Clang in BUILD_DIR (default build-fuzz),
runs it for --time SECONDS on --jobs processes with the known kinds, then
runs every input it saved (new kinds, crashes, time-outs, out-of-memory)
through conformance_runner --minimize --known --known-by-part and prints
the new kinds with their reproducers.

A kind is new only when one of its parts (between " + ") is in no known
kind: a document holding two faults that are each known, say a leading zero
and a string the writer rewrites, is a combination of known faults, not a
new one, and the fuzzer passes it as the triage does. A long run then
reports only faults it has not seen before.

  --time SECONDS       wall-clock fuzzing time (default 60)
  --jobs N             fuzzing processes side by side, sharing one corpus
                       (default 1)
  --known FILE         a known-kinds file (conformance_runner --known format);
                       may be repeated; default: those fuzz/merged_known.sh
                       names (known/jsoncpp-1.9.5-corpus.txt, -generated.txt
                       and -fuzzed.txt: the C locale's lists)
  --corpus DIR         more seed inputs, copied (DIR is never written)
  --preload SO         a shim preloaded into the fuzzer and the triage only
  --preload-triage SO  a plain build of the same shim for the triage, when
                       SO is built with coverage instrumentation (which
                       conformance_runner cannot load); without it, the
                       kinds the fuzzer reported are taken as they are
  --engine NAME        libfuzzer (default) or afl (AFL++'s afl-fuzz and
                       its libFuzzer driver; one process)
  --help               this text

Everything is written below BUILD_DIR: the builds, and run/ (corpus/, the
engine's findings/, logs/, triage/ with the reproducers in
triage/findings/kinds/). Exit status: 0 nothing new, 1 new kinds (or
findings the triage could not name), 2 an error.
EOF
}

time_limit=60
jobs=1
known_files=()
extra_corpus=""
preload=""
preload_triage=""
engine=libfuzzer

need_value() {
  if [ $# -lt 2 ] || [ -z "$2" ]; then fail "$1 needs a value (see --help)"; fi
}
while [ $# -gt 0 ]; do
  case $1 in
    --time) need_value "$@"; time_limit=$2; shift 2 ;;
    --jobs) need_value "$@"; jobs=$2; shift 2 ;;
    --known) need_value "$@"; known_files+=("$2"); shift 2 ;;
    --corpus) need_value "$@"; extra_corpus=$2; shift 2 ;;
    --preload) need_value "$@"; preload=$2; shift 2 ;;
    --preload-triage) need_value "$@"; preload_triage=$2; shift 2 ;;
    --engine) need_value "$@"; engine=$2; shift 2 ;;
    --help) usage; exit 0 ;;
    *) fail "unknown argument $1 (see --help)" ;;
  esac
done

case $time_limit in
  '' | *[!0-9]* | 0*) fail "--time needs a whole number of seconds above 0, not '$time_limit'" ;;
esac
case $jobs in
  '' | *[!0-9]* | 0*) fail "--jobs needs a number above 0, not '$jobs'" ;;
esac
case $engine in
  libfuzzer | afl) ;;
  *) fail "--engine is libfuzzer or afl, not '$engine'" ;;
esac
[ "$engine" = libfuzzer ] || [ "$jobs" -eq 1 ] || fail "--engine afl runs one process (--jobs 1)"
for file in ${known_files[@]+"${known_files[@]}"}; do
  if [ ! -f "$file" ] || [ ! -r "$file" ]; then fail "--known $file is no readable file"; fi
done
[ -z "$extra_corpus" ] || [ -d "$extra_corpus" ] || fail "--corpus $extra_corpus is no directory"
# A preload is given as a path: the loader would otherwise search for a
# bare name, and a missing file would only warn.
absolute_file() {
  if [ ! -f "$2" ] || [ ! -r "$2" ]; then fail "$1 $2 is no readable file"; fi
  echo "$(cd "$(dirname "$2")" && pwd -P)/$(basename "$2")"
}
[ -z "$preload" ] || preload=$(absolute_file --preload "$preload")
[ -z "$preload_triage" ] || preload_triage=$(absolute_file --preload-triage "$preload_triage")
[ -z "$preload_triage" ] || [ -n "$preload" ] || fail "--preload-triage is for --preload"

# A shared object built with -fsanitize=fuzzer-no-link calls the engine's
# coverage callbacks, which conformance_runner does not have.
instrumented() {
  local symbols
  symbols=$(nm -D --undefined-only "$1" 2>&1 || true)
  [[ $symbols == *" __sanitizer_cov_"* ]]
}
triage_preload=$preload
if [ -n "$preload" ] && [ -z "$preload_triage" ] && instrumented "$preload"; then
  triage_preload=""
elif [ -n "$preload_triage" ]; then
  ! instrumented "$preload_triage" ||
    fail "--preload-triage $preload_triage is built with coverage instrumentation too"
  triage_preload=$preload_triage
fi

build_root=$project_dir/${BUILD_DIR:-build-fuzz}
case ${BUILD_DIR:-} in /*) build_root=$BUILD_DIR ;; esac
start_log "$build_root"

# -- Build: Clang and its libFuzzer (Debian: clang-14, libclang-rt-14-dev),
# and the peers, which the target reads every input with where built.
install_missing "${base_packages[@]}" "${peer_packages[@]}" "${fuzz_packages[@]}"
[ "$engine" = libfuzzer ] || install_missing afl++
clang=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$clang" ] || fail "no clang++-14 or clang++ (Debian: ${fuzz_packages[*]})"
probe=$build_root/probe
mkdir -p "$probe"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' \
  >"$probe/probe.cpp"
"$clang" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" \
  >"$probe/probe.log" 2>&1 ||
  fail "$clang cannot build a libFuzzer target (Debian: ${fuzz_packages[*]}):" \
       "$(head -n 3 "$probe/probe.log")"

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fuzz_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
              -DJSONCPP_CONFORMANCE_BENCHMARKS=OFF -DCONFORMANCE_FUZZ=ON)
if [ "$engine" = libfuzzer ]; then
  target_build=$build_root/target
  configure "$target_build" "${fuzz_options[@]}" "-DCMAKE_CXX_COMPILER=$clang" \
    "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link $sanitizers"
else
  # afl-clang-fast++ instruments for AFL++ and, with -fsanitize=fuzzer,
  # links AFL++'s libFuzzer driver (libAFLDriver) instead of libFuzzer.
  afl_compiler=$(command -v afl-clang-fast++ || true)
  [ -n "$afl_compiler" ] || fail "no afl-clang-fast++ (Debian: afl++)"
  target_build=$build_root/target-afl
  configure "$target_build" "${fuzz_options[@]}" "-DCMAKE_CXX_COMPILER=$afl_compiler" \
    "-DCMAKE_CXX_FLAGS=$sanitizers"
fi
build "$target_build" --target conformance_fuzzer
fuzzer=$target_build/fuzz/conformance_fuzzer
# The triage runs a plain runner: it must load a plain shim.
runner_build=$build_root/runner
configure "$runner_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DJSONCPP_CONFORMANCE_BENCHMARKS=OFF
build "$runner_build" --target conformance_runner
runner=$runner_build/conformance/conformance_runner

# -- The run's directory, made anew: the engine writes only here.
work=$build_root/run
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings" "$work/logs" "$work/triage/inputs"
# Each known file as the target reads it (line numbers in its message),
# on one input that conforms, which both engines' drivers run and end.
check=$work/logs/known-check.log
printf '[]' >"$work/logs/known-check.json"
status=0
CONFORMANCE_FUZZ_KNOWN=$(IFS=:; echo "${known_files[*]:-$(bash "$project_dir/fuzz/merged_known.sh" --list | paste -sd :)}") \
  "$fuzzer" "$work/logs/known-check.json" >"$check" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "$(grep -m 1 '^conformance_fuzzer: ' "$check" || tail -n 1 "$check")"
# The known files as one, each kind once, for the runner's single --known.
bash "$project_dir/fuzz/merged_known.sh" ${known_files[@]+"${known_files[@]}"} >"$work/known.txt" ||
  fail "the known kinds could not be merged"
bash "$project_dir/fuzz/seed_corpus.sh" "$runner" "$work/seeds" ||
  fail "the seed corpus could not be made"
[ -z "$extra_corpus" ] || cp -r "$extra_corpus" "$work/seeds/extra"
options_file=$project_dir/fuzz/conformance_fuzzer.options
option() { sed -n "s/^$1 = \\(.*\\)\$/\\1/p" "$options_file"; }
# Installed as conformance_fuzzer.dict under OSS-Fuzz (the options file's name).
dictionary=$project_dir/fuzz/jsoncpp.dict

# run_preloaded SO COMMAND...: COMMAND with LD_PRELOAD=SO set for its own
# exec only (none when SO is empty), never for a wrapper around it. Clang
# links the sanitizers' runtime into the fuzzer itself, so it still comes
# first in the lookup order and ASan accepts the preload; GCC's shared
# libasan would refuse a shim preloaded in front of it.
run_preloaded() {
  local so=$1
  shift
  (
    [ -z "$so" ] || export LD_PRELOAD="$so"
    exec "$@"
  )
}

deadline=$(($(date +%s) + time_limit))
# At most this many saved inputs per process: a fault that crashes every
# input would otherwise restart it without end.
max_findings=20

# fuzz_process N: one libFuzzer process after another until the deadline.
# A process ends at the first new kind or crash it saves; the next one
# starts with the kinds found so far known (found-N.txt), so each new kind
# is saved once per process and the time goes on finding others.
fuzz_process() {
  local n=$1 found=$work/found-$1.txt log remaining status runs=0 kind
  while :; do
    remaining=$((deadline - $(date +%s)))
    [ "$remaining" -gt 0 ] || break
    runs=$((runs + 1))
    log=$work/logs/fuzz-$n-$runs.log
    status=0
    CONFORMANCE_FUZZ_KNOWN="$work/known.txt$(printf ':%s' "$work"/found-*.txt)" \
      run_preloaded "$preload" "$fuzzer" -max_total_time="$remaining" \
        -artifact_prefix="$work/findings/" -dict="$dictionary" \
        -max_len="$(option max_len)" -timeout="$(option timeout)" \
        -rss_limit_mb="$(option rss_limit_mb)" -print_final_stats=1 \
        "$work/corpus" "$work/seeds" >"$log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || break
    grep -q '^artifact_prefix=.*Test unit written to ' "$log" ||
      { echo "$script_name: fuzzing process $n failed (status $status); the end of $log:" >&2
        tail -n 20 "$log" >&2; return 2; }
    kind=$(sed -n 's/^new deviation kind: //p' "$log" | head -n 1)
    [ -z "$kind" ] || grep -qxF -e "$kind" "$found" || echo "$kind" >>"$found"
    [ "$runs" -lt "$max_findings" ] ||
      { echo "$script_name: process $n saved $max_findings inputs; it stops" >&2; break; }
  done
}

afl_run() {
  local log=$work/logs/afl.log status=0
  mkdir -p "$work/afl-seeds"
  find "$work/seeds" -type f -exec cp -t "$work/afl-seeds" {} +
  # afl-fuzz runs the target itself; LD_PRELOAD reaches it through
  # AFL_PRELOAD, which afl-fuzz sets for the target only.
  AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 \
  AFL_PRELOAD="$preload" CONFORMANCE_FUZZ_KNOWN="$work/known.txt" \
    afl-fuzz -V "$time_limit" -m none -t "$(option timeout)000" -x "$dictionary" \
      -i "$work/afl-seeds" -o "$work/afl" -- "$fuzzer" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] ||
    { echo "$script_name: afl-fuzz failed (status $status); the end of $log:" >&2
      tail -n 20 "$log" >&2; return 2; }
  find "$work/afl" -path '*/crashes/id:*' -o -path '*/hangs/id:*' |
    while read -r file; do cp "$file" "$work/findings/$(basename "$(dirname "$file")")-$(basename "$file" | tr -c 'A-Za-z0-9\n' '_')"; done
}

echo "Fuzzing for $time_limit s on $jobs process(es) with $engine" \
     "($(grep -c . "$work/known.txt") known kinds${preload:+, $preload preloaded})" >&2
failed=0
if [ "$engine" = libfuzzer ]; then
  pids=()
  for ((n = 1; n <= jobs; n++)); do : >"$work/found-$n.txt"; done
  for ((n = 1; n <= jobs; n++)); do
    fuzz_process "$n" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  afl_run || failed=1
fi
[ "$failed" -eq 0 ] || fail "fuzzing failed"
# libFuzzer's final stats in the logs, or afl-fuzz's own.
executions=$(find "$work" -type f \( -path "$work/logs/*.log" -o -path "$work/afl/*/fuzzer_stats" \) \
                 -exec sed -n -e 's/^stat::number_of_executed_units: *//p' \
                              -e 's/^execs_done *: *//p' {} + |
               awk '{ n += $1 } END { print n + 0 }')

# -- Triage: every saved input through the isolated workers of the runner.
mapfile -t saved < <(find "$work/findings" -maxdepth 1 -type f | sort)
echo "Fuzzed: $executions executions; ${#saved[@]} saved input(s)"
[ ${#saved[@]} -gt 0 ] || { echo "No new kind"; exit 0; }
for file in "${saved[@]}"; do
  cp "$file" "$work/triage/inputs/$(basename "$file").json"
done

# What the fuzzer itself said of each saved input: the kind, from the log
# that wrote it.
reported_kind() {
  local name log
  name=$(basename "$1")
  log=$(grep -s -l -F "Test unit written to $work/findings/$name" "$work"/logs/*.log |
          head -n 1 || true)
  [ -n "$log" ] && sed -n 's/^new deviation kind: //p' "$log" | head -n 1
}

if [ -n "$preload" ] && [ -z "$triage_preload" ]; then
  # The instrumented shim cannot be loaded into the runner: the kinds are
  # the fuzzer's own, the reproducers the saved inputs, not minimised.
  echo "The preload is instrumented and no --preload-triage was given:" \
       "the kinds are those the fuzzer reported"
  new=0
  for file in "${saved[@]}"; do
    kind=$(reported_kind "$file" || true)
    new=1
    echo "new kind: ${kind:-not named (a crash, time-out or out-of-memory of the fuzzer)}"
    echo "  reproducer: $file"
  done
  exit "$new"
fi

report=$work/triage/report.txt
status=0
# --known-by-part: a kind whose every part is known is no finding, as the
# target judges it.
run_preloaded "$triage_preload" "$runner" --minimize --records kinds \
  --known "$work/known.txt" --known-by-part --save-findings "$work/triage/findings" \
  "$work/triage/inputs" >"$report" 2>"$work/triage/stderr.txt" || status=$?
[ "$status" -le 1 ] ||
  fail "the triage failed (status $status): $(head -n 3 "$work/triage/stderr.txt")"
# The kinds table's new kinds, each with its first input and reproducer.
awk '/^Deviation kinds \(/ { table = 1; next }
     table && /^[^ ]/ { table = 0 }
     table && /^ +[0-9]+  .*  \(new\)$/ {
       line = $0; sub(/^ +[0-9]+  /, "", line); sub(/  \(new\)$/, "", line)
       print "new kind: " line; show = 1; next }
     table && /^ +[0-9]+  / { show = 0; next }
     table && show { sub(/^ +/, "  "); print }' "$report" >"$work/triage/new.txt"
if [ -s "$work/triage/new.txt" ]; then
  cat "$work/triage/new.txt"
  echo "Reproducers and bug reports: $work/triage/findings/kinds/"
  exit 1
fi
# Inputs the engine saved for a fault of its own finding (a sanitizer's
# report, a signal, a time-out, out-of-memory) and not for a new kind: a
# sanitizer's or a signal's is a finding even where the plain runner sees
# nothing; a time-out or out-of-memory the runner does not reproduce is
# the runner's to judge (its workers' limits), and only noted.
engine_findings=0
for file in "${saved[@]}"; do
  name=$(basename "$file")
  [ -z "$(reported_kind "$file" || true)" ] || continue
  case $name in
    crash-*)
      log=$(grep -l -F "Test unit written to $file" "$work"/logs/*.log | head -n 1 || true)
      echo "fuzzer fault: $(grep -m 1 '^SUMMARY: ' "$log" || echo 'a crash')"
      echo "  input: $file (log: $log)"
      engine_findings=1 ;;
    *) echo "note: $name, saved by the engine, is of a known kind or conforms under the runner" ;;
  esac
done
[ "$engine_findings" -eq 0 ] || exit 1
if [ "$status" -eq 0 ] && grep -q '^new deviation kind: ' "$work"/logs/*.log; then
  # The fuzzer named a new kind the runner does not see: a difference
  # between the two, itself a finding.
  echo "The fuzzer reported new kinds that the triage does not reproduce:"
  sed -n 's/^new deviation kind: /  /p' "$work"/logs/*.log | sort -u
  echo "Inputs: $work/triage/inputs/"
  exit 1
fi
echo "No new kind: every saved input is of a known kind (report: $report)"
exit 0
