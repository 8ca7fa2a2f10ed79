#!/usr/bin/env bash
# check_exe.sh EXE: the product is a 32-bit Windows GUI program that asks for administrator rights,
# uses common controls 6 and imports nothing but system DLLs.
set -u
exe=${1:?exe}
fail() { echo "check_exe: $*" >&2; exit 1; }
[[ -f "$exe" ]] || fail "$exe is missing (the i686 tree is built first by make)"
headers=$(i686-w64-mingw32-objdump -p "$exe") || fail "objdump cannot read $exe"
grep -q 'file format pei-i386' <<<"$headers" || fail "not an i386 PE file"
grep -Eq '^Magic[[:space:]]+010b' <<<"$headers" || fail "not PE32"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not the Windows GUI subsystem"
grep -aq 'level="requireAdministrator"' "$exe" || fail "no requireAdministrator manifest"
grep -aq 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' "$exe" || fail "no common-controls 6 dependency"
system='^(kernel32|user32|gdi32|gdiplus|ole32|oleaut32|shell32|comctl32|comdlg32|advapi32|msvcrt|dwmapi|shlwapi)\.dll$'
while read -r dll; do
    grep -Eiq "$system" <<<"$dll" || fail "imports $dll"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
echo "check_exe: $exe is a PE32 i386 GUI program with the requireAdministrator manifest"
