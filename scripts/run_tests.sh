#!/usr/bin/env bash
# Builds everything, including the project's own tests, and runs the tests.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing cmake g++ libjsoncpp-dev libgtest-dev
build_project -DJSONTEST_BUILD_TESTS=ON
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc 2>/dev/null || echo 2)"
