#!/usr/bin/env bash
# Creates and configures the project's Wine prefix once (idempotent, cheap when done):
# real shell folders inside the prefix, Wine's own fonts, the "宋体" family and its relatives mapped
# to an installed CJK font, no window-manager wait on DestroyWindow.
set -eu
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
stamp="$WINEPREFIX/.qorv-configured"
[[ -f "$stamp" ]] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 8>"$(dirname "$WINEPREFIX")/.qorv-prefix-$WINEARCH.lock"
flock 8
[[ -f "$stamp" ]] && exit 0

echo "wine-prefix: creating $WINEPREFIX" >&2
rm -rf "$WINEPREFIX"
"$QORV_WINE" wineboot -i >/dev/null 2>&1 9>&- 8>&-
"$QORV_WINESERVER" -w

# Shell folders are links to $HOME in a new prefix: make them real folders inside the prefix.
users="$WINEPREFIX/drive_c/users"
for user in "$users"/*; do
    [[ -d "$user" && ! -L "$user" ]] || continue
    for link in "$user"/* "$user"/AppData/Roaming/Microsoft/Windows/Templates; do
        if [[ -L "$link" ]]; then rm -f "$link"; mkdir -p "$link"; fi
    done
done

cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true

reg=$(mktemp --suffix=.reg)
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for face in SimSun 宋体 NSimSun 新宋体 SimHei 黑体 "Microsoft YaHei" 微软雅黑; do
        printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n'
} | iconv -f UTF-8 -t UTF-16 > "$reg"
"$QORV_WINE" regedit /S "$(winepath_arg="$reg"; echo "Z:${reg//\//\\}")" >/dev/null 2>&1 9>&- 8>&-
rm -f "$reg"
"$QORV_WINESERVER" -w
touch "$stamp"
