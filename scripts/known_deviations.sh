#!/usr/bin/env bash
# Regenerates the runner's tables of docs/known_deviations.md from known/ and
# a run: the bundled corpus, a million generated documents (seed 1), and both
# again under a comma-decimal locale (made with localedef in a temporary
# directory; skipped, saying so, without localedef). Each table lists, per
# deviation kind, its count, its first document, its minimal reproducer and
# the note of its known kinds file.
#
# Usage: scripts/known_deviations.sh [--quick]
#   --quick  10,000 generated documents instead of a million
# Exit status: 0 the page is up to date or was rewritten, 1 a run found a
# kind its known file lacks (add it, with a note, and run again), 2 an error.
set -euo pipefail
# common.sh defines project_dir, start_log, configure and build; "shellcheck -x" follows
# it, a plain shellcheck is told not to mind.
# shellcheck source=common.sh source-path=SCRIPTDIR disable=SC1091
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

count=1000000
if [ "${1:-}" = "--quick" ]; then
  count=10000
elif [ $# -gt 0 ]; then
  echo "usage: scripts/known_deviations.sh [--quick]" >&2
  exit 2
fi

build_dir=${BUILD_DIR:-$project_dir/build-suite}
start_log "$build_dir"
configure "$build_dir" -DBUILD_TESTING=OFF
build "$build_dir" --target conformance_runner
runner="$build_dir/conformance/conformance_runner"
page="$project_dir/docs/known_deviations.md"
known="$project_dir/known"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: its kinds table goes to $work/NAME.txt. Status 1 (new kinds) is
# remembered; anything above it stops the script.
new_kinds=0
run_kinds() {
  local name=$1 known_file=$2
  shift 2
  local status=0
  "$runner" --records none --minimize --minimize-time 5 --known "$known_file" "$@" \
    > "$work/$name.txt" || status=$?
  if [ "$status" -gt 1 ]; then
    echo "conformance_runner exited with $status on the $name run" >&2
    exit 2
  fi
  if [ "$status" -eq 1 ]; then
    echo "the $name run found kinds that $known_file lacks:" >&2
    tail -n 1 "$work/$name.txt" >&2
    new_kinds=1
  fi
}

run_kinds corpus "$known/jsoncpp-1.9.5-corpus.txt"
run_kinds generated "$known/jsoncpp-1.9.5-generated.txt" --generate "$count"
locale_runs=corpus_de,generated_de
if command -v localedef >/dev/null && \
   localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" 2>/dev/null; then
  export LOCPATH="$work"
  run_kinds corpus_de "$known/jsoncpp-1.9.5-de_DE.txt" --locale de_DE.UTF-8
  run_kinds generated_de "$known/jsoncpp-1.9.5-de_DE.txt" --locale de_DE.UTF-8 \
    --generate "$count"
else
  echo "localedef cannot make de_DE.UTF-8: the locale's tables are kept as they are" >&2
  locale_runs=
fi
[ "$new_kinds" -eq 0 ] || exit 1

# A failure here (its sys.exit or an exception, both status 1) is an error,
# and leaves the page as it was.
replace_file "$page" python3 - "$page" "$work" "$known" "$count" "$locale_runs" <<'PY' ||
import re
import sys

page, work, known, count, locale_runs = sys.argv[1:]

def notes(path):
    found = {}
    for line in open(path, encoding="utf-8"):
        kind, _, note = line.partition("#")
        if kind.strip():
            found[kind.strip()] = note.strip()
    return found

def kinds(run):
    """The kinds table of a run's text report: kind, count, first, reproducer."""
    rows = []
    for line in open(f"{work}/{run}.txt", encoding="utf-8"):
        head = re.match(r"^ +(\d+)  (.*?)(  \((known|new)\))?$", line.rstrip("\n"))
        if head and not line.startswith("         "):
            rows.append({"count": int(head.group(1)), "kind": head.group(2),
                         "first": "", "reproducer": ""})
        elif line.startswith("         first: "):
            rows[-1]["first"] = line[16:].rstrip("\n")
        elif line.startswith("         reproducer: "):
            rows[-1]["reproducer"] = line[21:].rstrip("\n")
    summary = open(f"{work}/{run}.txt", encoding="utf-8").read().splitlines()[-1]
    return rows, summary

def cell(text):
    return text.replace("|", "\\|")

def table(run, known_file):
    rows, summary = kinds(run)
    noted = notes(f"{known}/{known_file}")
    out = [f"`{summary}`", "",
           "| Documents | Kind | First document | Minimal reproducer | Note |",
           "|---:|---|---|---|---|"]
    for row in rows:
        reproducer = row["reproducer"]
        if len(reproducer) > 80:
            reproducer = reproducer[:60] + "... " + reproducer[reproducer.rfind("("):]
        out.append(f"| {row['count']:,} | {cell(row['kind'])} | `{cell(row['first'])}` | "
                   f"`{cell(reproducer)}` | {cell(noted.get(row['kind'], ''))} |")
    return "\n".join(out)

runs = {"corpus": "jsoncpp-1.9.5-corpus.txt", "generated": "jsoncpp-1.9.5-generated.txt"}
for run in filter(None, locale_runs.split(",")):
    runs[run] = "jsoncpp-1.9.5-de_DE.txt"
text = open(page, encoding="utf-8").read()
for run, known_file in runs.items():
    begin, end = f"<!-- kinds: {run} -->", f"<!-- end of kinds: {run} -->"
    if begin not in text or end not in text:
        sys.exit(f"{page} has no {begin} ... {end}")
    generated = table(run, known_file)
    if run.startswith("generated"):
        generated = f"`--generate {int(count):,}`: " + generated
    text = (text[:text.index(begin) + len(begin)] + "\n" + generated + "\n" +
            text[text.index(end):])
sys.stdout.write(text)
PY
  fail "regenerating the tables of $page failed"
echo "$page: the runner's tables regenerated"
