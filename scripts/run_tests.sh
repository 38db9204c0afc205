#!/usr/bin/env bash
# Builds everything with the project's own tests, in build/ (or $BUILD_DIR),
# and runs the tests. Arguments go to the configure step; the build's output
# is in build.log in the build directory, ctest's on stdout.
#
# Exit status: 0 every test passed, 1 some failed, 2 an error (the build).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build}

start_log "$build_dir"
install_missing "${test_packages[@]}"
configure "$build_dir" -DBUILD_TESTING=ON "$@"
build "$build_dir"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$build_jobs" ||
  exit 1
