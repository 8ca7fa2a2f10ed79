#!/usr/bin/env bash
# run.sh BUILD_DIR [RUNS]: runs the benchmark of a built tree under the tests' Wine prefix and a
# private virtual display (or the display in DISPLAY with QORV_USE_DISPLAY=1), and prints its table.
# The prefix is the one of the build root that `make` exports in QORV_BUILD_ROOT, else of the folder
# that holds BUILD_DIR (BUILD/<arch>). QORV_BENCH_VERBOSE=1 also prints every start-up sample.
set -u
build=$(cd "${1:?build directory}" && pwd)
export QORV_BUILD_ROOT="${QORV_BUILD_ROOT:-$(dirname "$build")}"
runs=${2:-7}
scripts=$(cd "$(dirname "$0")/../scripts" && pwd)
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }
for program in bench/bench.exe bench/bare_window.exe installer/QorvaneSetup.exe; do
    [[ -f "$build/$program" ]] || { echo "bench: $build/$program is missing; 'make bench' builds it" >&2; exit 1; }
done

source "$scripts/with-display.sh"
[[ "${QORV_USE_DISPLAY:-0}" == 1 && -n "${DISPLAY:-}" ]] || qorv_start_display
"$scripts/wine-prefix.sh" || exit 1
QORV_WINE_TIMEOUT=900 "$scripts/wine-run.sh" "$build/bench/bench.exe" \
    "$(windows_path "$build/installer/QorvaneSetup.exe")" "$(windows_path "$build/bench/bare_window.exe")" "$runs"
