#!/usr/bin/env bash
# The fuzz target against conformance_runner --generate on the same CPU
# time, one process each:
# - for each planted shim (benchmark/fuzz_planted/), the fuzzer against its
#   build with coverage instrumentation, the fuzzer against its plain
#   build, and --generate with the plain build: whether each finds the
#   planted kind, and after how many CPU seconds;
# - on the library as it is, the new kinds each finds per CPU minute, with
#   the project's known kinds known to both;
# - the target's executions per second beside the runner's documents per
#   second, and how often --generate's documents meet each combination.
#
#   scripts/benchmark_fuzzing.sh [--smoke] [--budget SECONDS] [--trials N]
#                                [--parallel N] [--odds DOCUMENTS]
#
# --budget is the CPU seconds of each run (default 90), --trials the runs
# of each tool on each shim, each with a seed of its own (default 3),
# --parallel the runs side by side (default 4), --odds the generated
# documents whose shapes fuzz_planted_odds counts (default 20000000).
# --smoke runs everything once for a few seconds: its figures mean nothing.
# The builds: build-benchmark/ ($BUILD_DIR) for the runner and the shims,
# build-fuzz-comparison/ ($FUZZ_BUILD_DIR), made by scripts/fuzz.sh, for
# the target. The runs are in fuzz_comparison/ of the first. Both tools
# know the kinds of fuzz/merged_known.sh, counted by part; the fuzzer
# starts from fuzz/seed_corpus.sh's seeds, --generate from nothing. The
# fuzzer mutates with the target's structure-aware mutator;
# CONFORMANCE_FUZZ_MUTATOR=bytes, passed on to it, compares the engine's
# byte mutations alone.
#
# Exit status: 0, or 2 when a build or a run fails.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-benchmark}
fuzz_build=${FUZZ_BUILD_DIR:-$project_dir/build-fuzz-comparison}

budget=90
trials=3
parallel=4
odds=20000000
calibration=20000
# positive OPTION VALUE: VALUE, a number above 0.
positive() {
  case ${2:-} in
    '' | *[!0-9]* | 0*) fail "$1 needs a number above 0, not '${2:-}'" ;;
  esac
  echo "$2"
}
while [ $# -gt 0 ]; do
  case $1 in
    --smoke) budget=3; trials=1; odds=20000; calibration=1000; shift ;;
    --budget) budget=$(positive "$@"); shift 2 ;;
    --trials) trials=$(positive "$@"); shift 2 ;;
    --parallel) parallel=$(positive "$@"); shift 2 ;;
    --odds) odds=$(positive "$@"); shift 2 ;;
    *) fail "unknown argument $1" ;;
  esac
done

start_log "$build_dir"
install_missing "${tested_packages[@]}" "${fuzz_packages[@]}"
configure "$build_dir" -DCMAKE_BUILD_TYPE=Release
build "$build_dir" --target conformance_runner fuzz_planted
runner=$build_dir/conformance/conformance_runner
planted_dir=$build_dir/benchmark/fuzz_planted
documents=$project_dir/benchmark/fuzz_planted/documents
[ -x "$planted_dir/fuzz_planted_odds" ] || fail "fuzz_planted_odds was not built"

work=$build_dir/fuzz_comparison
rm -rf "$work"
mkdir -p "$work/results"
# The target as scripts/fuzz.sh builds it; its one-second run only builds
# it. The seeds and the known kinds are the ones fuzz.sh uses.
status=0
BUILD_DIR=$fuzz_build "$project_dir/scripts/fuzz.sh" --time 1 \
  >"$work/fuzz.sh.log" 2>&1 || status=$?
[ "$status" -le 1 ] || fail "scripts/fuzz.sh failed; see $work/fuzz.sh.log"
fuzzer=$fuzz_build/target/fuzz/conformance_fuzzer
[ -x "$fuzzer" ] || fail "scripts/fuzz.sh built no $fuzzer"
bash "$project_dir/fuzz/seed_corpus.sh" "$runner" "$work/seeds" ||
  fail "the seed corpus could not be made"
bash "$project_dir/fuzz/merged_known.sh" >"$work/known.txt" ||
  fail "the known kinds could not be merged"
options_file=$project_dir/fuzz/conformance_fuzzer.options
option() { sed -n "s/^$1 = \\(.*\\)\$/\\1/p" "$options_file"; }

# The shims, by the names of their plain builds.
shims=()
for so in "$planted_dir"/libfuzz_planted_*.so; do
  name=${so##*/libfuzz_planted_}
  shims+=("${name%.so}")
done
[ ${#shims[@]} -gt 0 ] || fail "no planted shim in $planted_dir"
[ -n "$(command -v clang++-14 || command -v clang++ || true)" ] ||
  fail "no clang++ for the instrumented shims"

# The kind each shim plants, read off its own document.
planted_kind() {
  local name=$1
  LD_PRELOAD=$planted_dir/libfuzz_planted_$name.so "$runner" --records none \
    "$documents/$name.json" >"$work/kind_$name.txt" || true
  sed -n '/^Deviation kinds (/{n;s/^ *[0-9][0-9]*  //;p;q}' "$work/kind_$name.txt"
}

# Whether a kind holds the planted kind as one of its parts.
has_part() {
  local kind=$1 part=$2
  case " + $kind + " in *" + $part + "*) return 0 ;; esac
  return 1
}

# run_preloaded SO COMMAND...: COMMAND with LD_PRELOAD=SO (none when SO is
# empty) for its own exec only.
run_preloaded() {
  local so=$1
  shift
  (
    [ -z "$so" ] || export LD_PRELOAD="$so"
    exec "$@"
  )
}

# odds_slice SEED COUNT RESULT: fuzz_planted_odds on a slice of its own.
odds_slice() {
  "$planted_dir/fuzz_planted_odds" "$1" "$2" >"$3"
}

# seconds_of TIMES_FILE: the CPU seconds of the processes a subshell
# waited for, from the second line of bash's times.
seconds_of() {
  sed -n 2p "$1" | awk '{ t = 0; for (i = 1; i <= 2; ++i) {
    split($i, part, "m"); sub(/s$/, "", part[2]); t += part[1] * 60 + part[2] }
    printf "%.2f\n", t }'
}

# furthest_step NAME FILE...: the furthest condition of shim NAME's chain
# that any of the files meets, as STEP/STEPS.
furthest_step() {
  local name=$1
  shift
  if [ $# -eq 0 ]; then
    echo "0/?"
    return
  fi
  "$planted_dir/fuzz_planted_odds" --files "$@" | awk -v n="$name" '
    $1 == n { for (i = NF; i > 1; --i) if ($i > 0) break; print i - 1 "/" NF - 1 }'
}

# fuzz_run RESULT SO PLANTED SEED [NAME]: libFuzzer processes one after
# another until BUDGET CPU seconds are spent; a process ends at the first
# new kind, and the next starts with the kinds found so far known, as in
# scripts/fuzz.sh, or at the wall-clock time left of the budget. With PLANTED, the run stops when a kind with that part
# is found. RESULT gets the figures, with the furthest step of shim NAME's
# chain that the inputs the engine kept reach.
fuzz_run() {
  local result=$1 so=$2 planted=$3 seed=$4 name=${5:-}
  local dir=$result.d cpu=0 runs=0 found="" kind log status remaining
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/logs"
  : >"$dir/found.txt"
  while awk -v c="$cpu" -v b="$budget" 'BEGIN { exit !(c < b - 0.5) }'; do
    runs=$((runs + 1))
    [ "$runs" -le 100 ] || break
    remaining=$(awk -v c="$cpu" -v b="$budget" 'BEGIN { r = int(b - c + 0.5); print (r < 1 ? 1 : r) }')
    log=$dir/logs/run-$runs.log
    (
      status=0
      CONFORMANCE_FUZZ_KNOWN="$work/known.txt:$dir/found.txt" \
        run_preloaded "$so" "$fuzzer" -seed="$((seed * 1000 + runs))" -max_total_time="$remaining" \
          -artifact_prefix="$dir/findings/" -dict="$project_dir/fuzz/jsoncpp.dict" \
          -max_len="$(option max_len)" -timeout="$(option timeout)" \
          -rss_limit_mb="$(option rss_limit_mb)" -print_final_stats=1 \
          "$dir/corpus" "$work/seeds" >"$log" 2>&1 || status=$?
      times >"$log.times"
      echo "$status" >"$log.status"
    )
    cpu=$(awk -v c="$cpu" -v s="$(seconds_of "$log.times")" 'BEGIN { printf "%.2f", c + s }')
    status=$(cat "$log.status")
    # Out of (wall-clock) time: on a loaded machine, CPU time is left.
    [ "$status" -ne 0 ] || continue
    kind=$(sed -n 's/^new deviation kind: //p' "$log" | head -n 1)
    if [ -z "$kind" ]; then
      grep -q 'Test unit written to ' "$log" ||
        { echo "fuzzer failed (status $status), $log" >"$result.error"; return 0; }
      continue
    fi
    grep -qxF -e "$kind" "$dir/found.txt" || echo "$kind" >>"$dir/found.txt"
    if [ -n "$planted" ] && has_part "$kind" "$planted"; then
      found=$cpu
      break
    fi
  done
  {
    echo "cpu $cpu"
    echo "found ${found:-none}"
    echo "kinds $(grep -c . "$dir/found.txt" || true)"
    echo "executions $(sed -n 's/^stat::number_of_executed_units: *//p' "$dir"/logs/*.log |
                        awk '{ n += $1 } END { print n + 0 }')"
    if [ -n "$name" ]; then
      local kept=()
      mapfile -t kept < <(find "$dir/corpus" -type f)
      echo "furthest $(furthest_step "$name" ${kept[@]+"${kept[@]}"})"
    fi
  } >"$result"
}

# generate_run RESULT SO PLANTED SEED COUNT: --generate COUNT --seed SEED on
# one job with the project's known kinds, counted by part as the fuzzer
# counts them; the planted kind's first document
# gives its time, as the share of the run's CPU seconds that its index is of
# COUNT.
generate_run() {
  local result=$1 so=$2 planted=$3 seed=$4 count=$5 out=$1.out status
  (
    status=0
    run_preloaded "$so" "$runner" --generate "$count" --seed "$seed" --jobs 1 \
      --records none --known "$work/known.txt" --known-by-part >"$out" 2>"$out.err" ||
      status=$?
    times >"$out.times"
    echo "$status" >"$out.status"
  )
  status=$(cat "$out.status")
  [ "$status" -le 1 ] ||
    { echo "conformance_runner failed (status $status), $out.err" >"$result.error"; return 0; }
  local cpu new found=""
  cpu=$(seconds_of "$out.times")
  # The new kinds of the kinds table, each with its first document's index.
  new=$(awk '/^Deviation kinds \(/ { table = 1; next }
             table && /^[^ ]/ { table = 0 }
             table && /^ +[0-9]+  .*  \(new\)$/ {
               kind = $0; sub(/^ +[0-9]+  /, "", kind); sub(/  \(new\)$/, "", kind); next }
             table && kind != "" && /first: / {
               index_text = $0; sub(/.*_i0*/, "", index_text); sub(/\.json.*/, "", index_text)
               print (index_text == "" ? 0 : index_text) "\t" kind; kind = "" }' "$out")
  if [ -n "$planted" ]; then
    local first kind
    while IFS=$'\t' read -r first kind; do
      if [ -z "$kind" ] || ! has_part "$kind" "$planted"; then continue; fi
      found=$(awk -v i="$first" -v n="$count" -v c="$cpu" 'BEGIN { printf "%.2f", c * (i + 1) / n }')
      break
    done <<<"$new"
  fi
  {
    echo "cpu $cpu"
    echo "found ${found:-none}"
    echo "kinds $(grep -c . <<<"$new" || true)"
    echo "documents $count"
  } >"$result"
}

# Runs side by side, at most PARALLEL at a time.
running=0
launch() {
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  "$@" &
  running=$((running + 1))
}

# The runner's documents per CPU second on the library as it is, to fill a
# budget.
generate_run "$work/results/calibration" "" "" 999 "$calibration"
[ ! -e "$work/results/calibration.error" ] || fail "$(cat "$work/results/calibration.error")"
calibration_cpu=$(sed -n 's/^cpu //p' "$work/results/calibration")
count=$(awk -v n="$calibration" -v c="$calibration_cpu" -v b="$budget" \
          'BEGIN { r = c > 0 ? n / c : n; printf "%d", r * b }')

declare -A kinds
for name in "${shims[@]}"; do
  kinds[$name]=$(planted_kind "$name")
  [ -n "${kinds[$name]}" ] || fail "the shim $name shows no kind on its document"
  [ -f "$planted_dir/fuzz_planted_${name}_instrumented.so" ] ||
    fail "no instrumented build of the shim $name"
done

echo "Budget: $budget CPU seconds a run, one process each, $trials trial(s);" \
     "--generate $count documents a run ($calibration in $calibration_cpu CPU s);" \
     "the fuzzer's mutations: ${CONFORMANCE_FUZZ_MUTATOR:-tree}"
for ((trial = 1; trial <= trials; trial++)); do
  for name in "${shims[@]}"; do
    launch fuzz_run "$work/results/$name.instrumented.$trial" \
      "$planted_dir/fuzz_planted_${name}_instrumented.so" "${kinds[$name]}" "$trial" "$name"
    launch fuzz_run "$work/results/$name.plain.$trial" \
      "$planted_dir/libfuzz_planted_$name.so" "${kinds[$name]}" "$trial" "$name"
    launch generate_run "$work/results/$name.generate.$trial" \
      "$planted_dir/libfuzz_planted_$name.so" "${kinds[$name]}" "$((1000 + trial))" "$count"
  done
  launch fuzz_run "$work/results/library.fuzzer.$trial" "" "" "$trial"
  launch generate_run "$work/results/library.generate.$trial" "" "" "$((2000 + trial))" "$count"
done
# How often generated documents meet each combination, in slices of seeds
# of their own, side by side.
slices=$parallel
for ((slice = 1; slice <= slices; slice++)); do
  launch odds_slice "$((3000 + slice))" "$((odds / slices))" "$work/results/odds.$slice"
done
wait
for error in "$work"/results/*.error; do
  [ -e "$error" ] || continue
  fail "$(cat "$error")"
done

field() { sed -n "s/^$2 //p" "$1"; }

# found/trials, then the CPU seconds to the first finding of each trial, or
# for a fuzzer's trial that found nothing, the furthest step its inputs
# reached.
found_cell() {
  local prefix=$1 hits=0 times=()
  for ((trial = 1; trial <= trials; trial++)); do
    local found furthest
    found=$(field "$prefix.$trial" found)
    furthest=$(field "$prefix.$trial" furthest)
    if [ "$found" != none ]; then
      hits=$((hits + 1))
      times+=("$(printf '%.0f' "$found") s")
    else
      times+=("-${furthest:+ (step $furthest)}")
    fi
  done
  local joined
  joined=$(printf '%s, ' "${times[@]}")
  echo "$hits/$trials (${joined%, })"
}

# Documents per hit of each combination under --generate.
odds_cell() {
  local name=$1
  cat "$work"/results/odds.* | awk -v n="$name" '
    /^[0-9]+ documents/ { docs += $1; next }
    $1 == n { hits += $NF }
    END { if (hits > 0) printf "1 in %.2g (%d in %.2g)", docs / hits, hits, docs
          else printf "none in %.2g", docs }'
}

echo
echo "| Planted | Fuzzer, instrumented build | Fuzzer, plain build | --generate, plain build | --generate's documents per hit | Seeds' furthest step |"
echo "|---|---|---|---|---|---|"
mapfile -t seed_files < <(find "$work/seeds" -type f)
for name in "${shims[@]}"; do
  echo "| \`$name\` | $(found_cell "$work/results/$name.instrumented") |" \
       "$(found_cell "$work/results/$name.plain") |" \
       "$(found_cell "$work/results/$name.generate") | $(odds_cell "$name") |" \
       "$(furthest_step "$name" "${seed_files[@]}") |"
done

# Per CPU minute, and per second, over every trial.
rate() {
  local what=$1 field_name=$2 scale=$3 trial
  for ((trial = 1; trial <= trials; trial++)); do cat "$work/results/$what.$trial"; done | awk -v f="$field_name" -v s="$scale" '
    $1 == "cpu" { cpu += $2 } $1 == f { n += $2 }
    END { r = cpu > 0 ? n * s / cpu : 0; if (s == 60) printf "%.2f", r; else printf "%.0f", r }'
}
echo
echo "| On the library as it is | Fuzzer | --generate |"
echo "|---|---|---|"
echo "| new kinds per CPU minute (the project's known kinds known) |" \
     "$(rate library.fuzzer kinds 60) | $(rate library.generate kinds 60) |"
echo "| executions / documents per CPU second |" \
     "$(rate library.fuzzer executions 1) | $(rate library.generate documents 1) |"
echo
echo "New kinds found on the library as it is:"
{ grep -s -h . "$work"/results/library.fuzzer.*.d/found.txt || true; } | sort -u |
  sed 's/^/  fuzzer: /'
for ((trial = 1; trial <= trials; trial++)); do
  awk '/^Deviation kinds \(/ { table = 1; next } table && /^[^ ]/ { table = 0 }
       table && /  \(new\)$/ { sub(/^ +[0-9]+  /, ""); sub(/  \(new\)$/, ""); print }' \
    "$work/results/library.generate.$trial.out"
done | sort -u | sed 's/^/  --generate: /'
echo "Runs and logs: $work"
