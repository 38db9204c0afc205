#!/usr/bin/env bash
# Builds conformance_runner against the installed jsoncpp, in build-suite/
# (or $BUILD_DIR) without the project's own tests, as run_suite.sh does, and
# runs it: on the bundled corpus, or on the PATHs and with the options given
# (see --help). Its exit status is the runner's.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-suite}

install_missing "${base_packages[@]}"
configure "$build_dir" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --target conformance_runner --parallel "$jobs" >/dev/null
exec "$build_dir/conformance/conformance_runner" "$@"
