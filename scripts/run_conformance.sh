#!/usr/bin/env bash
# Builds conformance_runner against the installed jsoncpp and runs it: on the
# bundled corpus, or on the PATHs and with the options given (see --help).
# Its exit status is the runner's.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build}

install_missing cmake g++ libjsoncpp-dev libsimdjson-dev
cmake -S "$project_dir" -B "$build_dir" -DJSONTEST_BUILD_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target conformance_runner \
  --parallel "$(nproc 2>/dev/null || echo 2)" >/dev/null
exec "$build_dir/conformance/conformance_runner" "$@"
