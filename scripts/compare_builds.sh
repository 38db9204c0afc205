#!/usr/bin/env bash
# Compares two jsoncpp builds, A the old and B the new: builds the programs
# against each installation, then
# - runs conformance_runner of both on the same documents and prints what
#   changed from A to B (the runner's --baseline comparison);
# - runs each case runner (suite_runner, api_runner) of both and prints the
#   cases whose outcome or failure records differ (line numbers of source
#   locations left out);
# - compares their throughput (benchmark/throughput_comparison.py), the
#   report kept in the build root as throughput.txt, its chart as
#   throughput.svg; only the significant changes are printed;
# - runs observer/library_observer of both, when built, and lists every
#   observation that differs;
# - compares the ABI of the two libraries (scripts/compare_abi.sh: soname,
#   exported symbols, abidiff);
# and ends with each part's absolute state on both sides, one verdict line
# per part (documents, suite_runner cases, api_runner cases, observed
# behaviour, ABI, throughput) and a summary line.
#
#   scripts/compare_builds.sh [OPTION...] PREFIX_A PREFIX_B [PATH...]
#
# PREFIX is an installation prefix (one holding lib/.../cmake/jsoncpp/), or
# "system" for the installed library. Each side builds against its own
# prefix only, and every program built must load its jsoncpp from there.
# Each is built in a directory of its own under $BUILD_ROOT (default
# build-compare/ in the project), or once when both are the same. PATHs are
# run as the runner runs them; without one, the bundled corpus.
#
# Options:
#   --generate N, --seed S, --profile NAME, --setting KEY=VALUE,
#   --locale NAME       passed to both sides' conformance_runner
#   --no-throughput     leave the throughput out
#   --rounds N          throughput runs of each side (default 10)
#   --benchmark-option OPTION
#                       passed to every library_benchmark run (repeatable),
#                       for example --scale=0.1 for a quick comparison
#   --fail-slower PERCENT
#                       a benchmark significantly slower on B by more than
#                       PERCENT is a change
#   --markdown FILE     the comparison as Markdown, for a bug report or a
#                       changelog
#   --json FILE         the comparison as JSON
#
# Environment:
#   JOBS                  build parallelism and the runner's --jobs
#   PRELOAD_A, PRELOAD_B  a shim preloaded (LD_PRELOAD) in that side's runs
#   BUILT_A, BUILT_B      a build directory of the project already built
#                         against that side's jsoncpp, used instead of
#                         building one
#
# Exit status: 0 no change, 1 a change (documents, cases, observations, ABI,
# or throughput past --fail-slower), 2 an error. Throughput changes are
# reported in any case.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The programs that run cases and print suite_runner's report, each built
# as the target of that name into the folder of that name. A case runner's
# own status is not used (suite_runner always exits with 0, api_runner with
# 1 when a case fails): the report's summary line tells how it went.
case_runners=(suite_runner api_runner)

usage() {
  echo "Usage: scripts/compare_builds.sh [OPTION...] PREFIX_A PREFIX_B [PATH...]" \
       "(see the comment at its top)" >&2
  exit 2
}

throughput=yes
throughput_options=()
benchmark_options=()
runner_options=()
markdown_file=""
json_file=""
while [ $# -gt 0 ]; do
  case $1 in
    --no-throughput) throughput=no; shift ;;
    --fail-slower | --rounds)
      [ $# -ge 2 ] || usage
      throughput_options+=("$1" "$2"); shift 2 ;;
    --fail-slower=* | --rounds=*) throughput_options+=("$1"); shift ;;
    --benchmark-option)
      [ $# -ge 2 ] || usage
      benchmark_options+=("$2"); shift 2 ;;
    --benchmark-option=*) benchmark_options+=("${1#*=}"); shift ;;
    --generate | --seed | --profile | --setting | --locale)
      [ $# -ge 2 ] || usage
      runner_options+=("$1" "$2"); shift 2 ;;
    --generate=* | --seed=* | --profile=* | --setting=* | --locale=*)
      runner_options+=("$1"); shift ;;
    --markdown | --json)
      { [ $# -ge 2 ] && [ -n "$2" ]; } || usage
      if [ "$1" = --markdown ]; then markdown_file=$2; else json_file=$2; fi
      shift 2 ;;
    --markdown=* | --json=*)
      [ -n "${1#*=}" ] || usage
      if [ "${1%%=*}" = --markdown ]; then markdown_file=${1#*=}; else json_file=${1#*=}; fi
      shift ;;
    --help | -h) usage ;;
    --) shift; break ;;
    -*) echo "compare_builds.sh: unknown option $1" >&2; usage ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || usage
# An output file's directory must exist: found now, not after the runs.
for file in "$markdown_file" "$json_file"; do
  [ -z "$file" ] || [ -d "$(dirname "$file")" ] ||
    fail "the directory of $file does not exist"
done

# Each side's facts, by side (a, b): the prefix, its label, the shim
# preloaded in its runs, and the build given in the environment or made here.
sides=(a b)
declare -A side_prefix side_label side_preload side_built side_dir
side_prefix[a]=$(absolute_prefix "$1")
side_prefix[b]=$(absolute_prefix "$2")
shift 2
paths=("$@")
side_label=([a]="A (old)" [b]="B (new)")
side_preload=([a]=${PRELOAD_A:-} [b]=${PRELOAD_B:-})
side_built=([a]=${BUILT_A:-} [b]=${BUILT_B:-})
for side in "${sides[@]}"; do
  [ -z "${side_preload[$side]}" ] || check_preload "${side_preload[$side]}"
done

build_root=${BUILD_ROOT:-$project_dir/build-compare}
mkdir -p "$build_root"
build_root=$(cd "$build_root" && pwd)
start_log "$build_root"

# The path as shown: relative to the current directory when below it.
shown() {
  case $1 in
    "$PWD"/*) echo "${1#"$PWD"/}" ;;
    *) echo "$1" ;;
  esac
}

# build_side PREFIX DIR: the programs against PREFIX in DIR. The build is
# optimised, for the throughput.
build_side() {
  local prefix=$1 dir=$2
  local targets=(conformance_runner "${case_runners[@]}")
  [ "$throughput" = no ] || targets+=(library_benchmark)
  [ ! -f "$project_dir/observer/CMakeLists.txt" ] || targets+=(library_observer)
  start_log "$dir"
  echo "Building ${targets[*]} against $prefix in $(shown "$dir")" \
       "(output in $(shown "$build_log"))" >&2
  configure_against "$prefix" "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF
  build "$dir" --target "${targets[@]}"
  grep -- '^-- jsoncpp ' "$build_log" | tail -n 1 | sed 's/^-- /  /' >&2 || true
}

# side_program SIDE NAME: the path of the program NAME (conformance_runner,
# a case runner or library_benchmark) in SIDE's build.
side_program() {
  case $2 in
    conformance_runner) echo "${side_dir[$1]}/conformance/conformance_runner" ;;
    library_benchmark) echo "${side_dir[$1]}/benchmark/library_benchmark" ;;
    library_observer) echo "${side_dir[$1]}/observer/library_observer" ;;
    *) echo "${side_dir[$1]}/$2/$2" ;;
  esac
}

# check_side SIDE: the programs of SIDE's build are there and load the
# jsoncpp under its prefix.
check_side() {
  local side=$1 name
  local programs=()
  for name in conformance_runner "${case_runners[@]}"; do
    programs+=("$(side_program "$side" "$name")")
  done
  [ "$throughput" = no ] || programs+=("$(side_program "$side" library_benchmark)")
  for name in "${programs[@]}"; do
    [ -x "$name" ] || fail "$name was not built"
  done
  check_loads_from "${side_prefix[$side]}" "${programs[@]}"
}

if [ -z "${side_built[a]}" ] || [ -z "${side_built[b]}" ]; then
  packages=("${base_packages[@]}" "${abi_packages[@]}")
  [ "$throughput" = no ] || packages+=("${benchmark_packages[@]}")
  install_missing "${packages[@]}"
fi
# A is checked before B is built: a wrong prefix fails early. Two sides of
# the same prefix, neither given, share one build.
for side in "${sides[@]}"; do
  side_dir[$side]=${side_built[$side]:-$build_root/$side}
  if [ -z "${side_built[$side]}" ]; then
    if [ "$side" = b ] && [ -z "${side_built[a]}" ] &&
       [ "${side_prefix[b]}" = "${side_prefix[a]}" ]; then
      side_dir[b]=${side_dir[a]}
    else
      build_side "${side_prefix[$side]}" "${side_dir[$side]}"
    fi
  fi
  check_side "$side"
done

# run_side SIDE PROGRAM ARGUMENT...: the program, with SIDE's shim preloaded
# when it has one (AddressSanitizer then lets it come first).
run_side() {
  local shim=${side_preload[$1]} program=$2
  shift 2
  if [ -n "$shim" ]; then
    LD_PRELOAD="$shim${LD_PRELOAD:+:$LD_PRELOAD}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      "$program" "$@"
  else
    "$program" "$@"
  fi
}

declare -A side_library side_version
for side in "${sides[@]}"; do
  side_library[$side]=$(loaded_jsoncpp "$(side_program "$side" conformance_runner)")
  side_version[$side]=$("$(side_program "$side" conformance_runner)" --version 2>/dev/null |
                          sed -n 's/^loaded jsoncpp \([^ ]*\) from .*/\1/p' | head -n 1) ||
    side_version[$side]=""
  echo "${side_label[$side]}: $(shown "${side_prefix[$side]}")," \
       "jsoncpp from $(shown "${side_library[$side]}")${side_preload[$side]:+ with LD_PRELOAD=${side_preload[$side]}}"
done

results=$build_root/results
mkdir -p "$results"
# One line per part, tab-separated, for the summary and the Markdown and
# JSON reports: name, state on both sides, verdict, outcome (same, differs,
# not compared), improvements, regressions.
parts=$results/parts.tsv
: >"$parts"
part() {
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$parts"
}

# judged IMPROVEMENTS REGRESSIONS: the two counts in words.
judged() {
  local words="$1 improvement(s), $2 regression(s)"
  if [ "$2" -gt 0 ]; then words+=": worse"
  elif [ "$1" -gt 0 ]; then words+=": better"
  fi
  echo "$words"
}

# -- Conformance. A's results are B's baseline; A's own report is kept in
# the results, not shown: a deviation both builds have is no change. B runs
# as the one shard of one, so that its results can be both reported in full
# and compared with A's.
echo
echo "== conformance_runner"
runner_arguments=(--jobs "$build_jobs" "${runner_options[@]}")
declare -A shard=([a]="" [b]="0/1") deviating documents
for side in "${sides[@]}"; do
  status=0
  run_side "$side" "$(side_program "$side" conformance_runner)" \
    "${runner_arguments[@]}" ${shard[$side]:+--shard "${shard[$side]}"} \
    --json "$results/$side.json" -- "${paths[@]}" \
    >"$results/conformance_$side.txt" || status=$?
  [ "$status" -le 1 ] ||
    fail "the run against ${side_prefix[$side]} failed (status $status)"
done
conformance_status=0
"$(side_program b conformance_runner)" --merge --baseline "$results/a.json" \
  "$results/b.json" | tee "$results/conformance_changes.txt" || conformance_status=$?
[ "$conformance_status" -le 1 ] ||
  fail "comparing B's results with A's failed (status $conformance_status)"

# Not read from a process substitution, whose failure would be lost.
for side in "${sides[@]}"; do
  counts=$(run_summary "$results/$side.json") || exit 2
  read -r "documents[$side]" "deviating[$side]" <<<"$counts"
done
conformance_state="A: ${deviating[a]} of ${documents[a]} documents deviate; B:"
# A document that now deviates, or a deviation kind added, is a regression;
# one that no longer deviates, or a kind gone, an improvement.
improved=$(grep -c -e '^    no longer deviates$' -e '^kind gone: ' \
             "$results/conformance_changes.txt" || true)
regressed=$(grep -c -e '^    now deviates$' -e '^kind added: ' \
              "$results/conformance_changes.txt" || true)
if [ "$conformance_status" -eq 0 ]; then
  conformance_verdict="no change"
  conformance_state+=" the same ${deviating[b]}"
  part documents "$conformance_state" "$conformance_verdict" same 0 0
else
  changed=$(sed -n 's/^\([0-9]*\) document(s) changed, \([0-9]*\) added, \([0-9]*\) removed\(; .* gone\)\{0,1\}$/\1 changed, \2 added, \3 removed\4/p' \
              "$results/conformance_changes.txt")
  conformance_verdict="differ (${changed:-see above});"
  conformance_verdict+=" $(judged "$improved" "$regressed")"
  conformance_state+=" ${deviating[b]} of ${documents[b]}"
  part documents "$conformance_state" "$conformance_verdict" differs \
    "$improved" "$regressed"
fi

# -- The case runners. normalise_report REPORT: one line per case and
# outcome ("NAME<tab>OK"), then its failure records ("NAME<tab>RECORD", line
# numbers of source locations replaced by LINE), grouped by case in the
# order the cases ran.
normalise_report() {
  awk '
    /^Testing .*: (OK|FAILED)$/ {
      line = substr($0, 9); outcome = line; sub(/.*: /, "", outcome)
      sub(/: (OK|FAILED)$/, "", line)
      if (!(line in order)) order[line] = ++cases
      print order[line] "\t" line "\t" outcome; next
    }
    /^\* Detail of .* test failure:$/ {
      current = substr($0, 13); sub(/ test failure:$/, "", current); next
    }
    /^All [0-9]+ tests passed$/ || /^[0-9]+\/[0-9]+ tests passed \(/ { next }
    current != "" {
      record = $0; gsub(/\([0-9]+\): /, "(LINE): ", record)
      if (!(current in order)) order[current] = ++cases
      print order[current] "\t" current "\t" record
    }' "$1" | sort -s -n -k 1,1 | cut -f 2-
}

# case_differences A B: the cases whose lines differ, with both sides'
# outcome and records.
case_differences() {
  awk -F '\t' '
    FNR == 1 { side++ }
    {
      if (!(($1, side) in block)) {
        if (!($1 in seen)) { seen[$1] = 1; order[++names] = $1 }
        outcome[$1, side] = $2
      } else records[$1, side] = records[$1, side] "\n    " $2
      block[$1, side] = block[$1, side] "\n" $2
    }
    END {
      for (i = 1; i <= names; i++) {
        name = order[i]
        if (block[name, 1] == block[name, 2]) continue
        a = ((name, 1) in outcome) ? outcome[name, 1] : "missing"
        b = ((name, 2) in outcome) ? outcome[name, 2] : "missing"
        if (a == b) print name ": " a " on both, with other records"
        else print name ": " a " -> " b
        if (records[name, 1] != "") print "  A:" records[name, 1]
        if (records[name, 2] != "") print "  B:" records[name, 2]
      }
    }' "$1" "$2"
}

# passed REPORT: "P/N", from the summary line.
passed() {
  local line
  line=$(tail -n 1 "$1")
  case $line in
    "All "*" tests passed")
      line=${line#All }
      echo "${line%% *}/${line%% *}" ;;
    [0-9]*/[0-9]*" tests passed ("*) echo "${line%% *}" ;;
    *) fail "no summary line at the end of $1" ;;
  esac
}

for runner in "${case_runners[@]}"; do
  echo
  echo "== $runner"
  for side in "${sides[@]}"; do
    # A case runner's status is its own (suite_runner always exits with 0):
    # the report's summary line tells how it went.
    run_side "$side" "$(side_program "$side" "$runner")" \
      >"$results/${runner}_$side.txt" 2>&1 || true
    normalise_report "$results/${runner}_$side.txt" >"$results/${runner}_$side.cases"
  done
  passed_a=$(passed "$results/${runner}_a.txt")
  passed_b=$(passed "$results/${runner}_b.txt")
  differences=$(case_differences "$results/${runner}_a.cases" \
                  "$results/${runner}_b.cases")
  printf '%s\n' "$differences" >"$results/${runner}_changes.txt"
  if [ -z "$differences" ]; then
    echo "No case differs"
  else
    echo "$differences"
    count=$(grep -c '^[^ ]' <<<"$differences")
    echo
    echo "$count case(s) differ"
  fi
  if [ "$passed_a" = "$passed_b" ] && [ -z "$differences" ]; then
    state="$passed_a on both"
  else
    state="A $passed_a; B $passed_b"
  fi
  # Each runner counts its own cases: a case that now passes is an
  # improvement, one that now fails (or is gone) a regression.
  if [ -z "$differences" ]; then
    part "$runner cases" "$state" "no change" same 0 0
  else
    improved=$(grep -c -e ': FAILED -> OK$' -e ': missing -> OK$' <<<"$differences" || true)
    regressed=$(grep -c -e ': OK -> FAILED$' -e ': OK -> missing$' -e ': missing -> FAILED$' \
                  <<<"$differences" || true)
    part "$runner cases" "$state" \
      "$count case(s) differ; $(judged "$improved" "$regressed")" differs \
      "$improved" "$regressed"
  fi
done

# -- Observed behaviour: library_observer prints "name: value" lines. The
# names of both sides in A's order, then B's; one missing is "(none)".
observation_differences() {
  awk -v a="$1" '
    {
      side = (FILENAME == a) ? 1 : 2
      at = index($0, ": "); if (at == 0) next
      name = substr($0, 1, at - 1); value = substr($0, at + 2)
      if (!(name in seen)) { seen[name] = 1; order[++names] = name }
      if ((name, side) in values) values[name, side] = values[name, side] " | " value
      else values[name, side] = value
    }
    END {
      for (i = 1; i <= names; i++) {
        name = order[i]
        va = ((name, 1) in values) ? values[name, 1] : "(none)"
        vb = ((name, 2) in values) ? values[name, 2] : "(none)"
        if (((name, 1) in values) && ((name, 2) in values) && va == vb) continue
        print name ": " va " -> " vb
      }
    }' "$1" "$2"
}

echo
echo "== observed behaviour"
observer_a=$(side_program a library_observer)
observer_b=$(side_program b library_observer)
: >"$results/observations_changes.txt"
if [ -x "$observer_a" ] && [ -x "$observer_b" ]; then
  for side in "${sides[@]}"; do
    status=0
    run_side "$side" "$(side_program "$side" library_observer)" \
      >"$results/observations_$side.txt" 2>"$results/observations_$side.err" || status=$?
    [ "$status" -eq 0 ] ||
      fail "library_observer of ${side_label[$side]} failed (status $status;" \
           "its messages are in $(shown "$results/observations_$side.err"))"
  done
  observation_differences "$results/observations_a.txt" "$results/observations_b.txt" \
    >"$results/observations_changes.txt"
  count_a=$(grep -c ': ' "$results/observations_a.txt" || true)
  count_b=$(grep -c ': ' "$results/observations_b.txt" || true)
  state="A: $count_a observation(s); B: $count_b"
  if [ -s "$results/observations_changes.txt" ]; then
    cat "$results/observations_changes.txt"
    count=$(wc -l <"$results/observations_changes.txt")
    echo
    echo "$count observation(s) differ"
    part "observed behaviour" "$state" "$count observation(s) differ" differs 0 0
  else
    echo "No observation differs"
    part "observed behaviour" "$state" "no change" same 0 0
  fi
else
  echo "observations: not built"
  part "observed behaviour" "not built" "not built" "not compared" 0 0
fi

# -- ABI. Two sides of one prefix load one library: nothing to compare.
echo
echo "== ABI"
: >"$results/abi.txt"
if [ "${side_prefix[a]}" = "${side_prefix[b]}" ]; then
  echo "Both sides are the same prefix: the same library, not compared"
  part ABI "the same library on both sides" "not compared (the same prefix)" \
    "not compared" 0 0
else
  abi_status=0
  bash "$project_dir/scripts/compare_abi.sh" "${side_library[a]}" "${side_library[b]}" \
    >"$results/abi.txt" || abi_status=$?
  [ "$abi_status" -le 1 ] ||
    fail "comparing the ABI of ${side_library[a]} and ${side_library[b]} failed" \
         "(status $abi_status)"
  sed '$d' "$results/abi.txt"
  abi_verdict=$(tail -n 1 "$results/abi.txt")
  abi_verdict=${abi_verdict#ABI: }
  state=$(sed -n 's/^\([AB]\): .* (soname \(.*\), \([0-9]*\) exported symbols)$/\1 \2, \3 symbols/p' \
            "$results/abi.txt" | paste -sd ';' | sed 's/;/; /')
  if [ "$abi_status" -eq 0 ]; then
    part ABI "$state" "$abi_verdict" same 0 0
  else
    regressed=0
    case $abi_verdict in "ABI break"*) regressed=1 ;; esac
    part ABI "$state" "$abi_verdict" differs 0 "$regressed"
  fi
fi

# -- Throughput: the console gets the significant changes only, the
# report every operation, the chart one bar per operation.
throughput_status=0
if [ "$throughput" = yes ]; then
  echo
  echo "== throughput"
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  report=$build_root/throughput.txt
  chart=$build_root/throughput.svg
  PRELOAD_A="${side_preload[a]}" PRELOAD_B="${side_preload[b]}" \
    "$python" "$project_dir/benchmark/throughput_comparison.py" \
      --work-dir "$build_root/throughput" --report "$report" --svg "$chart" \
      --significant-only "${throughput_options[@]}" \
      "$(side_program a library_benchmark)" "$(side_program b library_benchmark)" \
      -- "${benchmark_options[@]}" \
      2>>"$build_log" || throughput_status=$?
  [ "$throughput_status" -le 1 ] ||
    fail "the throughput comparison failed (status $throughput_status;" \
         "its messages are in $(shown "$build_log"))"
  echo "Throughput report: $(shown "$report")"
  echo "Throughput chart: $(shown "$chart")"
  slower=$(grep -c '% slower, significant' "$report" || true)
  faster=$(grep -c '% faster, significant' "$report" || true)
  measured=$(grep -c '^  .*: ' "$report" || true)
  state="$measured operation(s) measured on both"
  if [ "$slower" -eq 0 ] && [ "$faster" -eq 0 ]; then
    part throughput "$state" "no significant change" same 0 0
  else
    # Without --fail-slower, a significant change is reported, not a change.
    outcome=reported
    [ "$throughput_status" -eq 0 ] || outcome=differs
    part throughput "$state" \
      "$slower significantly slower, $faster significantly faster; $(judged "$faster" "$slower")" \
      "$outcome" "$faster" "$slower"
  fi
else
  part throughput "not measured" "not measured" "not compared" 0 0
fi

# -- The report: each part's state on both sides, its verdict, a summary.
echo
echo "== state"
while IFS=$'\t' read -r name state _; do
  echo "$name: $state"
done <"$parts"
echo
echo "== verdicts"
while IFS=$'\t' read -r name _ verdict _; do
  echo "$name: $verdict"
done <"$parts"
summary=$(awk -F '\t' '
  $4 == "differs" { differs = differs (differs == "" ? "" : ", ") $1 }
  $4 == "reported" { reported = reported (reported == "" ? "" : ", ") $1 }
  $4 == "not compared" { skipped = skipped (skipped == "" ? "" : ", ") $1 }
  { better += $5; worse += $6 }
  END {
    line = (differs == "") ? "no change" : "differs in " differs
    if (differs != "" || reported != "")
      line = line " (" better " improvement(s), " worse " regression(s))"
    if (reported != "") line = line "; reported: " reported
    if (skipped != "") line = line "; not compared: " skipped
    print line
  }' "$parts")

# --markdown and --json: the same comparison, written atomically.
if [ -n "$markdown_file" ] || [ -n "$json_file" ]; then
  report_arguments=(--results "$results" --summary "$summary")
  for side in "${sides[@]}"; do
    report_arguments+=("--prefix-$side" "$(shown "${side_prefix[$side]}")"
                       "--library-$side" "${side_library[$side]}"
                       "--version-$side" "${side_version[$side]}")
  done
  [ -z "$markdown_file" ] || report_arguments+=(--markdown "$markdown_file")
  [ -z "$json_file" ] || report_arguments+=(--json "$json_file")
  python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" "$project_dir/scripts/comparison_report.py" "${report_arguments[@]}" ||
    fail "writing the reports failed"
  [ -z "$markdown_file" ] || echo "Markdown report: $markdown_file"
  [ -z "$json_file" ] || echo "JSON report: $json_file"
fi

echo "summary: $summary"
if grep -q $'\tdiffers\t' "$parts"; then
  exit 1
fi
exit 0
