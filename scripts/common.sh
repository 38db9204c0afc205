# Shared by the scripts: installs the Debian packages that are missing and
# configures a build directory.
set -euo pipefail

project_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

# What every build needs; make is only a Recommends of cmake.
base_packages=(cmake make g++ libjsoncpp-dev libsimdjson-dev)

# Installs the given Debian packages that are not installed yet.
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
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root: apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing ${missing[*]}"
  # sudo resets the environment, so the variable goes through env.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "${missing[@]}"
}

# configure BUILD_DIR [CMAKE_ARGUMENT...]
configure() {
  local build_dir=$1
  shift
  cmake -S "$project_dir" -B "$build_dir" "$@"
}
