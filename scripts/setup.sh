#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine and fetches the minizip source.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache="$here/.cache"
mkdir -p "$cache"

# --- Debian packages -------------------------------------------------------------------------
packages=(cmake ninja-build g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev googletest
          wine wine32:i386 wine64
          xvfb xauth imagemagick xdotool xcompmgr hsetroot fonts-wqy-microhei locales unzip bzip2)
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    as_root=()
    [[ $(id -u) == 0 ]] || as_root=(sudo)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
    fi
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# --- the zh_CN.UTF-8 locale (Wine needs it for Chinese file names) -----------------------------
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
    echo "setup: generating zh_CN.UTF-8"
    as_root=()
    [[ $(id -u) == 0 ]] || as_root=(sudo)
    "${as_root[@]}" sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
    "${as_root[@]}" locale-gen >/dev/null
fi

# --- minizip: contrib/minizip of the distribution's zlib source package ------------------------
zlib_version='1:1.2.13.dfsg-1'
orig=zlib_1.2.13.dfsg.orig.tar.bz2
orig_sha256=71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1
minizip="$cache/minizip"
if [[ ! -f "$minizip/unzip.c" ]]; then
    apt_dir="$cache/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" "$cache/src"
    # A deb-src entry built from the machine's own configured main suite: no address is kept here.
    src_file=$(ls /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1 || true)
    [[ -n "$src_file" ]] || { echo "setup: no /etc/apt/sources.list.d/*.sources to take the source archive from" >&2; exit 1; }
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' "$src_file")
    signed=$(awk '/^Signed-By:/ {print $2; exit}' "$src_file")
    suite=$(awk '/^Suites:/ {print $2; exit}' "$src_file")
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$uri" "$suite" "$signed" > "$apt_dir/sources.list.d/src.sources"
    apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
              -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir" -o APT::Sandbox::User=root)
    apt-get "${apt_opts[@]}" update -qq
    (cd "$cache/src" && apt-get "${apt_opts[@]}" source --download-only -qq "zlib=$zlib_version")
    echo "$orig_sha256  $cache/src/$orig" | sha256sum -c --quiet -
    rm -rf "$cache/src/unpack" && mkdir -p "$cache/src/unpack"
    tar -xjf "$cache/src/$orig" -C "$cache/src/unpack"
    rm -rf "$minizip" && mkdir -p "$minizip"
    cp "$cache/src/unpack"/*/contrib/minizip/{unzip.c,unzip.h,ioapi.c,ioapi.h,iowin32.c,iowin32.h,crypt.h} "$minizip/"
fi
