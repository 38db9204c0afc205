#!/usr/bin/env bash
# Builds everything with the project's own tests, in build/ (or $BUILD_DIR),
# and runs the tests (which make a locale with localedef, from Debian's
# locales). Arguments go to the configure step.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build}

# Google Benchmark and its comparison tool, so that the benchmark smoke
# test and the throughput comparison tests run rather than skip; locales
# for the tests that make a locale with localedef; valgrind for
# scripts/library_coverage.sh.
install_missing "${base_packages[@]}" libgtest-dev libbenchmark-dev \
  libbenchmark-tools python3-scipy locales valgrind
configure "$build_dir" -DBUILD_TESTING=ON "$@"
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
