#!/usr/bin/env bash
# Unpacks the jsoncpp of another Debian release into a prefix of its own, to
# build and run the project against it:
#
#   scripts/fetch_debian_jsoncpp.sh SUITE PREFIX
#   scripts/fetch_debian_jsoncpp.sh --from-debs DIR PREFIX
#
# for example "bullseye build-compare/jsoncpp-1.9.4" for Debian 11's 1.9.4.
# The binary packages libjsoncpp-dev and its library package are downloaded
# from the Debian mirror this machine's apt already uses, through an apt
# configuration of their own in a temporary directory (its own lists, cache
# and sources), and unpacked with dpkg-deb -x: the system's sources, lists
# and packages are left as they are. --from-debs unpacks the .deb files of
# DIR instead, without the network. PREFIX then holds
# lib/<triplet>/libjsoncpp.so* and the CMake package configuration, and is
# handed to compare_builds.sh or CMAKE_PREFIX_PATH as is.
#
# PREFIX must not exist or be empty: another release's files are never
# mixed into it, and nothing there is deleted (remove it to fetch again).
# The packages are unpacked into a temporary directory beside PREFIX, which
# becomes PREFIX only once complete and checked: every path that CMake's
# package configuration resolves to lies inside it.
#
# Exit status: 0 unpacked; 2 on any error (no mirror, a package that cannot
# be fetched, a non-empty PREFIX, a configuration that leads outside it, bad
# arguments).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

usage() {
  echo "Usage: scripts/fetch_debian_jsoncpp.sh SUITE PREFIX" \
       "| --from-debs DIR PREFIX" >&2
  exit 2
}
suite=""
from_debs=""
if [ $# -eq 3 ] && [ "$1" = --from-debs ]; then
  from_debs=$2
  shift 2
elif [ $# -ne 2 ] || [[ $1 == -* ]]; then
  usage
else
  suite=$1
  shift
fi
prefix=$1

# Refused before anything is fetched: a PREFIX that holds files.
if [ -e "$prefix" ] || [ -L "$prefix" ]; then
  [ -d "$prefix" ] || fail "$prefix exists and is not a directory"
  [ -z "$(ls -A "$prefix")" ] ||
    fail "$prefix is not empty; remove it to unpack into it afresh"
fi
prefix_parent=$(dirname "$prefix")
mkdir -p "$prefix_parent" || fail "cannot make $prefix_parent"
prefix_parent=$(cd "$prefix_parent" && pwd) || fail "cannot enter $prefix_parent"

work=$(mktemp -d) || fail "cannot make a temporary directory"
staging=""
trap 'rm -rf "$work" ${staging:+"$staging"}' EXIT

# fetch_debs SUITE DIR: libjsoncpp-dev of Debian SUITE and its library
# package, downloaded into DIR.
fetch_debs() {
  local suite=$1 debs=$2 mirror="" sources
  # The first Debian mirror of the configured sources, deb822 or one-line.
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
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  [ -r "$keyring" ] || fail "$keyring is missing (package debian-archive-keyring)"

  mkdir -p "$work/etc/apt.conf.d" "$work/etc/preferences.d" "$work/state/lists/partial" \
           "$work/cache/archives/partial"
  : >"$work/state/status"
  echo "deb [signed-by=$keyring] $mirror $suite main" >"$work/etc/sources.list"
  local apt_options=(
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
  local log=$work/apt.log
  echo "Fetching jsoncpp of Debian $suite from $mirror" >&2
  if ! apt-get "${apt_options[@]}" update >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    fail "apt-get update of $suite from $mirror failed"
  fi

  # The -dev package names its library package (libjsoncpp24 in bullseye).
  local dev_version library
  dev_version=$(apt-cache "${apt_options[@]}" show --no-all-versions libjsoncpp-dev \
                  2>>"$log" | awk '/^Version:/ { print $2; exit }')
  [ -n "$dev_version" ] || fail "no libjsoncpp-dev in Debian $suite"
  library=$(apt-cache "${apt_options[@]}" show --no-all-versions libjsoncpp-dev |
              awk -F': ' '/^Depends:/ { print $2; exit }' | tr ',' '\n' |
              sed -n 's/^ *\(libjsoncpp[0-9][0-9a-z]*\).*/\1/p' | head -n 1)
  [ -n "$library" ] || fail "libjsoncpp-dev $dev_version names no library package"
  echo "Downloading libjsoncpp-dev and $library $dev_version" >&2
  if ! (cd "$debs" &&
        apt-get "${apt_options[@]}" download "libjsoncpp-dev=$dev_version" \
          "$library=$dev_version") >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    fail "downloading libjsoncpp-dev $dev_version from $suite failed"
  fi
}

# resolved_paths DIR: every absolute path that the jsoncpp package
# configuration in DIR gives its imported targets, one a line, as CMake
# itself resolves them (a text search would also see the branches that
# apply only where the configuration is found under /usr).
resolved_paths() {
  local probe=$work/probe
  mkdir -p "$probe"
  cat >"$probe/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.21)
project(probe NONE)
find_package(jsoncpp CONFIG REQUIRED NO_DEFAULT_PATH PATHS "${PROBED_DIR}")
get_directory_property(targets IMPORTED_TARGETS)
set(properties INTERFACE_INCLUDE_DIRECTORIES INTERFACE_LINK_LIBRARIES
               IMPORTED_LOCATION IMPORTED_IMPLIB)
foreach(target IN LISTS targets)
  get_target_property(configurations ${target} IMPORTED_CONFIGURATIONS)
  foreach(configuration IN LISTS configurations)
    list(APPEND properties IMPORTED_LOCATION_${configuration}
                           IMPORTED_IMPLIB_${configuration})
  endforeach()
  foreach(property IN LISTS properties)
    get_target_property(values ${target} ${property})
    foreach(value IN LISTS values)
      if(IS_ABSOLUTE "${value}")
        message(NOTICE "PATH ${value}")
      endif()
    endforeach()
  endforeach()
endforeach()
CMAKE
  cmake -S "$probe" -B "$probe/build" "-DPROBED_DIR=$1" >"$work/probe.log" 2>&1 || {
    tail -n 20 "$work/probe.log" >&2
    fail "CMake cannot load the package configuration in $1"
  }
  sed -n 's/^PATH //p' "$work/probe.log"
}

# check_config ROOT: ROOT holds a jsoncpp package configuration whose
# library and every other path lie inside ROOT.
check_config() {
  local root=$1 config_dir paths path found=0
  config_dir=$(find "$root/lib" -path '*/cmake/jsoncpp' -type d 2>/dev/null | head -n 1)
  [ -n "$config_dir" ] || fail "no cmake/jsoncpp configuration in the packages"
  paths=$(resolved_paths "$config_dir") || exit 2
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    case $path in
      "$root"/*) found=1 ;;
      *) fail "the package configuration names $path, outside the prefix;" \
              "a build would not use the unpacked library" ;;
    esac
  done <<<"$paths"
  [ "$found" -eq 1 ] || fail "the package configuration names no path of its library"
}

debs=$work/debs
mkdir -p "$debs"
if [ -n "$from_debs" ]; then
  cp "$from_debs"/*.deb "$debs/" 2>/dev/null || fail "no .deb files in $from_debs"
else
  fetch_debs "$suite" "$debs"
fi
dev_version=""
for deb in "$debs"/*.deb; do
  [ "$(dpkg-deb -f "$deb" Package)" = libjsoncpp-dev ] || continue
  dev_version=$(dpkg-deb -f "$deb" Version)
done
[ -n "$dev_version" ] || fail "no libjsoncpp-dev package among the .deb files"

# The packages unpack below usr/, which takes PREFIX's place.
staging=$(mktemp -d "$prefix_parent/.$(basename "$prefix").XXXXXX") ||
  fail "cannot make a temporary directory in $prefix_parent"
for deb in "$debs"/*.deb; do
  dpkg-deb -x "$deb" "$work/root" || fail "cannot unpack $(basename "$deb")"
done
[ -d "$work/root/usr" ] || fail "the packages hold nothing below usr/"
cp -a "$work/root/usr/." "$staging/"
check_config "$staging"

# Into place: an empty PREFIX is replaced; one filled meanwhile is refused.
if [ -d "$prefix" ]; then
  rmdir "$prefix" 2>/dev/null || fail "$prefix is not empty any more"
fi
mv -T "$staging" "$prefix" || fail "cannot move the unpacked files to $prefix"
staging=""
prefix=$(cd "$prefix" && pwd)
echo "jsoncpp $dev_version ${suite:+of Debian $suite }unpacked into $prefix"
