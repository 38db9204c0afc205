#!/usr/bin/env bash
# merged_known.sh [FILE...]: the kinds of the known-kinds files as one file
# on standard output, each kind once (conformance_runner --known takes one
# file, which must not list a kind twice). Without FILE, the lists of the
# library the project ships with, as the runner sees it in the C locale:
# the bundled corpus, --generate, and the fuzzer's own (not de_DE's, whose
# kinds show only under that locale). --list: those files' names.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=no
if [ "${1:-}" = --list ]; then list=yes; shift; fi
if [ $# -eq 0 ]; then
  set -- "$here/../known/jsoncpp-1.9.5-corpus.txt" \
         "$here/../known/jsoncpp-1.9.5-generated.txt" \
         "$here/../known/jsoncpp-1.9.5-fuzzed.txt"
fi
if [ "$list" = yes ]; then printf '%s\n' "$@"; exit 0; fi
awk '{ line = $0; sub(/#.*/, "", line); gsub(/^[ \t\r]+|[ \t\r]+$/, "", line)
       if (line == "" || seen[line]++) next; print line }' "$@"
