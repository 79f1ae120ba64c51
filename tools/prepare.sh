#!/usr/bin/env bash
# Shared by ./run and ./test: installs the Debian packages a step needs and configures
# and builds one CMake tree, telling what it does as it goes. Source it, then call the
# functions.
set -euo pipefail

# What the program needs to build and run: the fonts it draws in and Qt's Russian texts
# too. The README's install line names the same packages (a test compares them).
# shellcheck disable=SC2034  # used by ./run and ./test, which source this file
QUILLON_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libqcustomplot-dev
    fonts-dejavu-core fonts-liberation2 fonts-freefont-ttf qt6-translations-l10n)
# What only the tests and benchmarks need (./test): the test libraries, the validators of
# the desktop entry and the AppStream data, dpkg-shlibdeps for the Debian package's
# dependencies and lintian to check the package.
# shellcheck disable=SC2034
QUILLON_TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev
    desktop-file-utils appstream dpkg-dev lintian)

Say() {
    echo "quillon: $*" >&2
}

# True when every package named is installed.
PackagesInstalled() {
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || return 1
    done
}

# EnsurePackages PACKAGE...: installs those missing (as root), or names the one command
# to run and stops.
EnsurePackages() {
    local missing=() pkg
    for pkg in "$@"; do
        PackagesInstalled "$pkg" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        Say "these Debian packages are missing; install them first:"
        echo "    sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    Say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# BuildTree DIR [cmake arguments...] [-- targets...]: configures DIR (quick once it
# exists), then builds the targets named, or everything.
BuildTree() {
    local dir=$1
    shift
    local configure=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        configure+=("$1")
        shift
    done
    [ "${1:-}" = "--" ] && shift
    targets=("$@")
    Say "configuring $dir/ (its log: $dir/configure.log)"
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" \
        >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log" >&2; exit 1; }
    Say "building ${targets[*]:-everything} in $dir/"
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$dir" --parallel "$(nproc)" --target "${targets[@]}"
    else
        cmake --build "$dir" --parallel "$(nproc)"
    fi
}
