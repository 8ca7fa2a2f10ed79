#!/usr/bin/env bash
# test.sh BUILD_DIR [CTEST_ARGS...]: runs the tests of a configured and built tree under a private virtual display.
set -u
build=${1:?build directory}; shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/with-display.sh"
qorv_start_display
"$here/wine-prefix.sh" || exit 1
cd "$build"
# Many tests drive real windows with real input under Wine; one that fails is run once more, so a
# test fails the run only when it fails twice (both outputs are printed).
ctest --output-on-failure -j "$(nproc)" --timeout 300 --repeat until-pass:2 "$@"
