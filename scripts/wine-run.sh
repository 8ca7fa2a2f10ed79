#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGS...]: runs a Windows program in the project's Wine prefix and exits
# with its exit code. Used by ctest as the cross-compiling emulator and by the run scripts.
# - One persistent wineserver serves a whole run; it is restarted when DISPLAY changes, because the
#   desktop process keeps the display it was started with.
# - Wine's helper processes inherit stdout/stderr and would keep a caller's pipe open, so the
#   program's output goes to files first and is printed afterwards.
# - Every program runs under a timeout: a crashed Wine process waits in its debugger otherwise.
# - Wine drops an exception raised inside a callback from the system (a window procedure that
#   DestroyWindow calls, say) and goes on, and its exception channel says so. Such a dropped fault
#   fails the program even when it passed, and Wine's report is printed with its output. Programs it
#   starts (the installer under the end-to-end tests) write their reports to the same stream.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
"$qorv_root/scripts/wine-prefix.sh" || exit 1

state="$WINEPREFIX/.qorv-server-display"
{
    flock 9
    if [[ "$(cat "$state" 2>/dev/null)" != "${DISPLAY:-}" ]] || ! "$QORV_WINESERVER" -k0 2>/dev/null; then
        "$QORV_WINESERVER" -k >/dev/null 2>&1
        "$QORV_WINESERVER" -w >/dev/null 2>&1
        "$QORV_WINESERVER" -p 9>&- </dev/null >/dev/null 2>&1
        echo "${DISPLAY:-}" > "$state"
    fi
} 9>"$WINEPREFIX/.qorv-server.lock"

export WINEDEBUG="$WINEDEBUG,err+seh"
out=$(mktemp) err=$(mktemp)
run() { timeout -k 5 "${QORV_WINE_TIMEOUT:-120}" "$QORV_WINE" "$@" >"$out" 2>"$err" </dev/null; }
run "$@"
rc=$?
# Test programs always print before their first test; one that failed without a word never got
# to run (Wine can fail to start a process under load). QORV_RERUN_SILENT=1 starts it once more.
if [[ $rc -ne 0 && ! -s "$out" && "${QORV_RERUN_SILENT:-0}" == 1 ]]; then
    echo "wine-run: $1 ended with $rc before printing anything; starting it once more" >&2
    run "$@"
    rc=$?
fi
cat "$out"
# Wine's own chatter that says nothing about the program is left out.
grep -v -e 'Read access denied for device' -e '^[0-9a-f]*:fixme:' "$err" >&2
dropped=$(grep -c -a -E '^([0-9a-f]+:)?err:seh:[^ ]* ignoring exception' "$err")
if [[ $dropped -gt 0 ]]; then
    echo "wine-run: Wine ignored $dropped exception(s) raised inside callbacks of $1 (err:seh above)" >&2
    [[ $rc -eq 0 ]] && rc=1
fi
rm -f "$out" "$err"
exit $rc
