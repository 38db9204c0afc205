#!/usr/bin/env bash
# Unpacks the jsoncpp of another Debian release into a prefix of its own, to
# build and run the project against it:
#
#   scripts/fetch_debian_jsoncpp.sh SUITE PREFIX
#
# for example "bullseye build-compare/jsoncpp-1.9.4" for Debian 11's 1.9.4.
# The binary packages libjsoncpp-dev and its library package are downloaded
# from the Debian mirror this machine's apt already uses, through an apt
# configuration of their own in a temporary directory (its own lists, cache
# and sources), and unpacked with dpkg-deb -x: the system's sources, lists
# and packages are left as they are. PREFIX then holds
# lib/<triplet>/libjsoncpp.so* and the CMake package configuration, and is
# handed to compare_builds.sh or CMAKE_PREFIX_PATH as is.
#
# Exit status: 0 unpacked; 2 on any error (no mirror, a package that cannot
# be fetched, bad arguments).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ $# -ne 2 ]; then
  echo "Usage: scripts/fetch_debian_jsoncpp.sh SUITE PREFIX" >&2
  exit 2
fi
suite=$1
prefix=$2
fail() {
  echo "fetch_debian_jsoncpp.sh: $*" >&2
  exit 2
}

# The first Debian mirror of the configured sources, deb822 or one-line.
mirror=""
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  mirror=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++)
                             if ($i ~ /\/debian\/?$/) { print $i; exit } }' \
             "$sources")
  [ -n "$mirror" ] && break
done
if [ -z "$mirror" ]; then
  for sources in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$sources" ] || continue
    mirror=$(awk '$1 == "deb" { for (i = 2; i <= NF; i++)
                                  if ($i ~ /\/debian\/?$/) { print $i; exit } }' \
               "$sources")
    [ -n "$mirror" ] && break
  done
fi
[ -n "$mirror" ] || fail "no Debian mirror found in /etc/apt/sources.list(.d)"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || fail "$keyring is missing (package debian-archive-keyring)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/etc/apt.conf.d" "$work/etc/preferences.d" "$work/state/lists/partial" \
         "$work/cache/archives/partial" "$work/debs"
: >"$work/state/status"
echo "deb [signed-by=$keyring] $mirror $suite main" >"$work/etc/sources.list"
apt_options=(
  -o "Dir::Etc=$work/etc"
  -o "Dir::Etc::sourcelist=$work/etc/sources.list"
  -o "Dir::Etc::sourceparts=-"
  -o "Dir::Etc::parts=$work/etc/apt.conf.d"
  -o "Dir::Etc::preferencesparts=$work/etc/preferences.d"
  -o "Dir::State=$work/state"
  -o "Dir::State::status=$work/state/status"
  -o "Dir::Cache=$work/cache"
  -o "APT::Get::List-Cleanup=false"
)
log=$work/apt.log
echo "Fetching jsoncpp of Debian $suite from $mirror" >&2
if ! apt-get "${apt_options[@]}" update >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  fail "apt-get update of $suite from $mirror failed"
fi

# The -dev package names its library package (libjsoncpp24 in bullseye).
dev_version=$(apt-cache "${apt_options[@]}" show --no-all-versions libjsoncpp-dev \
                2>>"$log" | awk '/^Version:/ { print $2; exit }')
[ -n "$dev_version" ] || fail "no libjsoncpp-dev in Debian $suite"
library=$(apt-cache "${apt_options[@]}" show --no-all-versions libjsoncpp-dev |
            awk -F': ' '/^Depends:/ { print $2; exit }' | tr ',' '\n' |
            sed -n 's/^ *\(libjsoncpp[0-9][0-9a-z]*\).*/\1/p' | head -n 1)
[ -n "$library" ] || fail "libjsoncpp-dev $dev_version names no library package"
echo "Downloading libjsoncpp-dev and $library $dev_version" >&2
if ! (cd "$work/debs" &&
      apt-get "${apt_options[@]}" download "libjsoncpp-dev=$dev_version" \
        "$library=$dev_version") >>"$log" 2>&1; then
  tail -n 20 "$log" >&2
  fail "downloading libjsoncpp-dev $dev_version from $suite failed"
fi

mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
for deb in "$work"/debs/*.deb; do
  dpkg-deb -x "$deb" "$work/root"
done
# The packages unpack below usr/; PREFIX takes its place.
cp -a "$work/root/usr/." "$prefix/"

# The CMake configuration finds its files relative to itself: the one
# absolute /usr path in it serves only to recognise /usr reached through a
# symbolic link, which PREFIX is not. Any other would send a build to the
# system's jsoncpp.
config_dir=$(find "$prefix/lib" -path '*/cmake/jsoncpp' -type d | head -n 1)
[ -n "$config_dir" ] || fail "no cmake/jsoncpp configuration in the packages"
if grep -h '"/usr' "$config_dir"/*.cmake |
     grep -v -e '_realOrig' -e 'set(_IMPORT_PREFIX "/usr/lib/[^"]*/cmake/jsoncpp")' |
     grep -q .; then
  fail "$config_dir names /usr paths; it would not find $prefix's library"
fi
echo "jsoncpp $dev_version of Debian $suite unpacked into $prefix"
