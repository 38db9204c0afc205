#!/usr/bin/env bash
# seed_corpus.sh RUNNER DIR: the fuzz target's seed inputs in DIR (made
# anew): the bundled corpus's documents that fit the options file's
# max_len, and the deviating documents of a fixed --generate run, which hold
# every kind the generator reaches for the engine to combine with others.
# RUNNER is a conformance_runner; status 2 on any failure.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: seed_corpus.sh RUNNER DIR" >&2; exit 2; }
runner=$1
dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
max_len=$(sed -n 's/^max_len = \([0-9][0-9]*\)$/\1/p' "$here/conformance_fuzzer.options")
[ -n "$max_len" ] || { echo "seed_corpus.sh: no max_len in the options file" >&2; exit 2; }
rm -rf "$dir"
mkdir -p "$dir"
find "$here/../corpus" -maxdepth 1 -name '*.json' -type f -size -"$((max_len + 1))"c \
  -exec cp -t "$dir" {} +
# The runner exits with 1: the generated documents deviate.
status=0
"$runner" --generate 20000 --seed 1 --records none --save-findings "$dir/generated" \
  >"$dir.log" 2>&1 || status=$?
if [ "$status" -gt 1 ]; then
  echo "seed_corpus.sh: $runner --generate failed (status $status):" >&2
  tail -n 5 "$dir.log" >&2
  exit 2
fi
find "$dir/generated" -type f -size +"${max_len}"c -delete
rm -f "$dir.log"
