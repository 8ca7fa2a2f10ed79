#!/usr/bin/env bash
# test.sh BUILD_DIR [CTEST_ARGS...]: runs the tests of a configured and built tree under a private virtual display.
set -u
build=${1:?build directory}; shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/with-display.sh"
qorv_start_display
"$here/wine-prefix.sh" || exit 1
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
