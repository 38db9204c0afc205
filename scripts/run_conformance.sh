#!/usr/bin/env bash
# Builds conformance_runner against the installed jsoncpp, in build-suite/
# (or $BUILD_DIR) without the project's own tests, as run_suite.sh does, and
# runs it: on the bundled corpus, or on the PATHs and with the options given
# (see --help). The build's output is in build.log in the build directory.
#
# Exit status: the runner's (0 every document conforms, 1 deviations, 2 an
# error), 2 when the build fails.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${BUILD_DIR:-$project_dir/build-suite}

start_log "$build_dir"
install_missing "${base_packages[@]}" "${peer_packages[@]}"
configure "$build_dir" -DBUILD_TESTING=OFF
build "$build_dir" --target conformance_runner
exec "$build_dir/conformance/conformance_runner" "$@"
