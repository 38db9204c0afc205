#!/usr/bin/env bash
# Compares the ABI of two shared libraries, A the old and B the new, as a
# packager sees it:
# - the soname (readelf -d): a new one means every dependant must be
#   rebuilt (a transition);
# - the exported symbols (nm -D --defined-only), removed and added, shown
#   demangled: one removed under the same soname breaks the dependants
#   already built (an ABI break);
# - libabigail's abidiff, when installed; without debug information it
#   compares the ELF symbols only.
#
#   scripts/compare_abi.sh LIB_A LIB_B
#
# The last line is the verdict, "ABI: ...". Exit status: 0 no change, 1 a
# change (soname, symbols removed or added), 2 an error: a file that is not
# a shared library (a static archive among them), the same file twice, or
# an abidiff that fails.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

[ $# -eq 2 ] || {
  echo "Usage: scripts/compare_abi.sh LIB_A LIB_B" >&2
  exit 2
}
library_a=$1
library_b=$2

# check_shared FILE: FILE is a shared object, or status 2.
check_shared() {
  local file=$1 magic type
  [ -f "$file" ] || fail "$file is not a file"
  magic=$(head -c 7 "$file" | tr -d '\0') || magic=""
  [ "$magic" != '!<arch>' ] ||
    fail "$file is a static archive, not a shared library: no ABI to compare"
  type=$(LC_ALL=C readelf -h "$file" 2>/dev/null | sed -n 's/^ *Type: *//p') || type=""
  case $type in
    DYN*) ;;
    *) fail "$file is not a shared library (readelf: ${type:-not ELF})" ;;
  esac
}
check_shared "$library_a"
check_shared "$library_b"
# The same file twice compares nothing: an error, never "no change".
if [ "$(stat -L -c '%d:%i' "$library_a")" = "$(stat -L -c '%d:%i' "$library_b")" ] ||
   [ "$(readlink -f "$library_a")" = "$(readlink -f "$library_b")" ]; then
  fail "$library_a and $library_b are the same file: nothing to compare"
fi

soname() {
  LC_ALL=C readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p' | head -n 1
}
# symbols FILE: the defined dynamic symbols, mangled, sorted.
symbols() {
  LC_ALL=C nm -D --defined-only --format=posix "$1" | awk '{ print $1 }' | LC_ALL=C sort -u
}

soname_a=$(soname "$library_a")
soname_b=$(soname "$library_b")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
symbols "$library_a" >"$work/a"
symbols "$library_b" >"$work/b"
LC_ALL=C comm -23 "$work/a" "$work/b" >"$work/removed"
LC_ALL=C comm -13 "$work/a" "$work/b" >"$work/added"
removed=$(wc -l <"$work/removed")
added=$(wc -l <"$work/added")

echo "A: $library_a (soname ${soname_a:-none}, $(wc -l <"$work/a") exported symbols)"
echo "B: $library_b (soname ${soname_b:-none}, $(wc -l <"$work/b") exported symbols)"
echo "$removed symbol(s) removed, $added added"
for kind in removed added; do
  while IFS= read -r symbol; do
    echo "  $kind: $symbol"
  done < <(c++filt <"$work/$kind")
done

# abidiff's documented statuses: 0 equal, 4 changed, 12 changed in an
# incompatible way; any other (its error bit) is a failure.
if command -v abidiff >/dev/null 2>&1; then
  status=0
  abidiff --no-show-locs "$library_a" "$library_b" >"$work/abidiff" 2>&1 || status=$?
  case $status in
    0) meaning="no ABI change" ;;
    4) meaning="ABI changed" ;;
    12) meaning="ABI changed incompatibly" ;;
    *) sed 's/^/  /' "$work/abidiff" >&2
       fail "abidiff failed on $library_a and $library_b (status $status)" ;;
  esac
  echo "abidiff $(abidiff --version | sed 's/^abidiff: //'), on the ELF symbols" \
       "(no debug information): $meaning (status $status)"
  sed -e '/^$/d' -e 's/^/  /' "$work/abidiff"
else
  echo "abidiff: not installed (package abigail-tools), not run"
fi

if [ "$soname_a" != "$soname_b" ]; then
  echo "ABI: soname changed (${soname_a:-none} -> ${soname_b:-none}): dependants" \
       "must be rebuilt, a transition; $removed symbol(s) removed, $added added"
  exit 1
elif [ "$removed" -gt 0 ]; then
  echo "ABI: ABI break: $removed symbol(s) removed under the same soname" \
       "${soname_a:-none} ($added added): dependants built against A fail"
  exit 1
elif [ "$added" -gt 0 ]; then
  echo "ABI: symbols added ($added), none removed, same soname" \
       "${soname_a:-none}: compatible"
  exit 1
fi
echo "ABI: no change (soname ${soname_a:-none}, the same exported symbols)"
exit 0
