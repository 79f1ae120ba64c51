#!/usr/bin/env bash
# Reads the main window through AT-SPI, as a screen reader does, under a virtual X
# server with a session bus of its own, and lists every control a screen reader reaches
# without a name. Exits 1 when there is one.
#   tools/check_accessibility.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
source tools/prepare.sh
EnsurePackages "${QUILLON_PACKAGES[@]}" xvfb at-spi2-core python3-gi gir1.2-atspi-2.0 dbus-x11
tests=()
PackagesInstalled "${QUILLON_TEST_PACKAGES[@]}" || tests=(-DQUILLON_TESTS=OFF)
BuildTree build "${tests[@]}" -- quillon
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- /usr/bin/python3 tools/check_accessibility.py
