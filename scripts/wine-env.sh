# Sourced by the scripts: chooses the Wine flavour and the project's prefix for one target.
# QORV_ARCH=i686 runs the 32-bit product with 32-bit Wine; x86_64 runs the same code built as PE32+
# with 64-bit Wine. Unset, the 32-bit flavour is used wherever the kernel can execute 32-bit code.
qorv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ -z "${QORV_ARCH:-}" ]]; then
    if /lib/ld-linux.so.2 --version >/dev/null 2>&1; then QORV_ARCH=i686; else QORV_ARCH=x86_64; fi
fi
export QORV_ARCH
if [[ "$QORV_ARCH" == i686 ]]; then
    export WINEARCH=win32
    QORV_WINE=/usr/lib/wine/wine
    QORV_WINESERVER=/usr/lib/wine/wineserver32
else
    export WINEARCH=win64
    QORV_WINE=/usr/lib/wine/wine64
    QORV_WINESERVER=/usr/lib/wine/wineserver64
fi
export QORV_BUILD_ROOT="${QORV_BUILD_ROOT:-$qorv_root/build}"
export WINEPREFIX="$QORV_BUILD_ROOT/wine-$WINEARCH"
export WINESERVER="$QORV_WINESERVER"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=zh_CN.UTF-8
