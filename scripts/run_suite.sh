#!/usr/bin/env bash
# Builds the programs against the installed jsoncpp, in build-suite/ (or
# $BUILD_DIR) without the project's own tests, and prints the report of
# suite_runner.
# Arguments go to the configure step, for example
#   scripts/run_suite.sh -DCMAKE_PREFIX_PATH=/opt/jsoncpp-1.9.6
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-suite}

install_missing "${base_packages[@]}"
configure "$build_dir" -DBUILD_TESTING=OFF "$@"
cmake --build "$build_dir" --parallel "$jobs"
"$build_dir/suite_runner/suite_runner"
