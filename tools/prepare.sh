#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages the build needs and
# configures and builds one CMake tree. Source it, then call the functions.
set -euo pipefail

QUILLON_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2
    fonts-freefont-ttf)

EnsurePackages() {
    local missing=()
    for pkg in "${QUILLON_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Quillon needs these Debian packages: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# BuildTree DIR [extra cmake arguments...]
BuildTree() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
