#!/usr/bin/env bash
# Shared by ./zimmerriss and ./test: installs the Debian packages the build
# needs (only those missing) and configures and builds into build/.
set -euo pipefail

ZR_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZR_BUILD="${ZR_BUILD:-$ZR_ROOT/build}"

ZR_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-connectivity-dev
    libgtest-dev googletest
    fonts-dejavu-core qt6-translations-l10n
    libcurl4-openssl-dev libsodium-dev qtkeychain-qt6-dev libxcb1-dev
    python3-pyftpdlib python3-openssl python3-dbus python3-gi dbus-daemon
    file desktop-file-utils appstream shared-mime-info
    poppler-utils lintian libxml2-utils
)

zr_install_missing() {
    local missing=()
    local p
    for p in "${ZR_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installiere fehlende Pakete: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# ccache makes a rebuild in a fresh clone cheap: paths are hashed relative to
# the clone, so every checkout of the same sources shares one cache.
export CCACHE_BASEDIR="$ZR_ROOT" CCACHE_NOHASHDIR=1
ZR_LAUNCHER=()

zr_build() {
    local type="${1:-RelWithDebInfo}"
    shift || true
    if command -v ccache >/dev/null 2>&1; then
        ZR_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$ZR_ROOT" -B "$ZR_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${ZR_LAUNCHER[@]}" "$@" >/dev/null
    cmake --build "$ZR_BUILD" -j "$(nproc)"
}
