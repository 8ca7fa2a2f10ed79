# Sourced: starts a private Xvfb display unless QORV_USE_DISPLAY=1 and DISPLAY is set; stops it on exit.
qorv_xvfb_pid=
qorv_compositor_pid=
qorv_start_display() {
    local fdfile
    fdfile=$(mktemp)
    # A white root (run.sh asks for it) lets a screenshot show the drop shadow around a window.
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp ${QORV_WHITE_ROOT:+-wr} 5>"$fdfile" >/dev/null 2>&1 &
    qorv_xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$fdfile" ]] && break; sleep 0.05; done
    export DISPLAY=":$(tr -d '\n' < "$fdfile")"
    rm -f "$fdfile"
    trap qorv_stop_display EXIT
}
# A compositing manager on the private display (when xcompmgr is installed): windows with per-pixel
# alpha are then blended over what lies below them, as Windows shows them, instead of over black.
# Only for looking at the program; the tests' pixel checks assume a display without one.
qorv_start_compositor() {
    command -v xcompmgr >/dev/null || { echo "display: xcompmgr is not installed; shadows show over black" >&2; return 0; }
    # xcompmgr paints the root from the root's background pixmap, grey when there is none: a white one.
    command -v hsetroot >/dev/null && hsetroot -solid '#ffffff' >/dev/null 2>&1
    xcompmgr -n -d "$DISPLAY" >/dev/null 2>&1 &
    qorv_compositor_pid=$!
}
qorv_stop_display() {
    source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
    "$QORV_WINESERVER" -k 2>/dev/null
    [[ -n "$qorv_compositor_pid" ]] && kill "$qorv_compositor_pid" 2>/dev/null
    qorv_compositor_pid=
    [[ -n "$qorv_xvfb_pid" ]] && kill "$qorv_xvfb_pid" 2>/dev/null
    qorv_xvfb_pid=
}
