#!/usr/bin/env bash
# run.sh BUILD_DIR: starts the built installer (BUILD_DIR/installer/QorvaneSetup.exe) under Wine.
# - With a display (DISPLAY set) the installer runs there until the user ends it.
# - Without one it runs on a private virtual display with a compositing manager (xcompmgr, when it is
#   installed): once the main window is up, a screenshot is saved as
#   $QORV_BUILD_ROOT/run/main-window.png, the window gets the system's close request (WM_CLOSE, as
#   from the task bar) and the installer's exit code is reported (0 is expected).
set -u
build=${1:?build directory}
here=$(cd "$(dirname "$0")" && pwd)
exe="$build/installer/QorvaneSetup.exe"
[[ -f "$exe" ]] || { echo "run: $exe is missing; 'make run' builds it" >&2; exit 1; }

if [[ -n "${DISPLAY:-}" ]]; then
    echo "run: starting $exe on display $DISPLAY"
    QORV_WINE_TIMEOUT=0 "$here/wine-run.sh" "$exe"
    rc=$?
    echo "run: the installer ended with exit code $rc"
    exit $rc
fi

source "$here/with-display.sh"
QORV_WHITE_ROOT=1 qorv_start_display
qorv_start_compositor   # the screenshot shows the soft shadow as users see it
"$here/wine-prefix.sh" || exit 1
source "$here/wine-env.sh"
shots="$QORV_BUILD_ROOT/run"
mkdir -p "$shots"
shot="$shots/main-window.png"
rm -f "$shot"

echo "run: no display set; starting $exe on a private virtual display ($DISPLAY)"
"$here/wine-run.sh" "$exe" &
installer=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Qorvane安装包$' >/dev/null; then
    echo "run: the main window did not show within 60 s" >&2
    exit 1
fi
sleep 1   # let it paint
import -window root "$shot"
echo "run: screenshot of the main window: $shot"
"$here/wine-run.sh" "$build/tools/post_close.exe" "Qorvane安装包" ||
    { echo "run: no main window to close" >&2; exit 1; }
wait "$installer"
rc=$?
echo "run: closed by the system's close request; the installer ended with exit code $rc"
exit $rc
