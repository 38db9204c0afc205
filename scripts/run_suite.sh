#!/usr/bin/env bash
# Builds the suite against the installed jsoncpp and prints its report.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing cmake g++ libjsoncpp-dev
build_project -DJSONTEST_BUILD_TESTS=OFF
"$build_dir/suite_runner/suite_runner"
