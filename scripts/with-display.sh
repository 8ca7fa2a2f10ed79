# Sourced: starts a private Xvfb display unless QORV_USE_DISPLAY=1 and DISPLAY is set; stops it on exit.
qorv_xvfb_pid=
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
qorv_stop_display() {
    source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
    "$QORV_WINESERVER" -k 2>/dev/null
    [[ -n "$qorv_xvfb_pid" ]] && kill "$qorv_xvfb_pid" 2>/dev/null
    qorv_xvfb_pid=
}
