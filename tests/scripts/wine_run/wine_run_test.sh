#!/usr/bin/env bash
# wine_run_test.sh PROGRAM: the Wine wrapper fails a program when Wine dropped an exception raised
# inside one of its callbacks (or of a program it started), keeps the code of a program that failed
# on its own, and lets a C++ exception that was thrown and caught pass. PROGRAM is callback_fault.exe.
set -u
program=${1:?callback_fault.exe}
runner="$(cd "$(dirname "$0")/../../.." && pwd)/scripts/wine-run.sh"
report='err:seh:.* ignoring exception'
failed=0

# check NAME CODE REPORTED OUTPUT ARGS...: the wrapper ends with CODE; its error output holds Wine's
# report when REPORTED is 1 and none when 0; the program printed OUTPUT.
check() {
    local name=$1 code=$2 reported=$3 output=$4
    shift 4
    local out err rc
    err=$(mktemp)
    out=$("$runner" "$program" "$@" 2>"$err")
    rc=$?
    local problems=()
    [[ $rc -eq $code ]] || problems+=("ended with $rc, not $code")
    if [[ $reported -eq 1 ]]; then
        grep -q -E "$report" "$err" || problems+=("Wine's report is not printed")
        grep -q '^wine-run: Wine ignored' "$err" || problems+=("the wrapper does not say why it failed")
    else
        grep -q -E "$report|^wine-run: Wine ignored" "$err" && problems+=("an exception is reported")
    fi
    grep -q -F "$output" <<<"$out" || problems+=("the program did not print \"$output\"")
    if [[ ${#problems[@]} -eq 0 ]]; then
        echo "ok: $name"
    else
        failed=1
        (IFS=';' && echo "FAILED: $name: ${problems[*]}")
        echo "--- output:"; echo "$out"
        echo "--- error output:"; cat "$err"
    fi
    rm -f "$err"
}

check "a fault dropped in a callback fails a program that passed" 1 1 closed fault
check "a program that failed on its own keeps its code" 3 1 closed fault 3
check "a fault dropped in a program it started fails it" 1 1 "the child ended" child fault
check "a C++ exception thrown and caught is no fault" 0 0 "thrown and caught" caught
exit $failed
