#!/usr/bin/env bash
# Makes the screenshots of the README (docs/*.png): starts the demo device and Quillon
# under a virtual X server (Xvfb), types the commands a user would type, and photographs
# the main window. Anyone can run it again after the window changes:
#   tools/screenshots.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
source tools/prepare.sh
EnsurePackages "${QUILLON_PACKAGES[@]}" xvfb xdotool imagemagick
tests=()
PackagesInstalled "${QUILLON_TEST_PACKAGES[@]}" || tests=(-DQUILLON_TESTS=OFF)
BuildTree build "${tests[@]}" -- quillon quillon-demo

work=$(mktemp -d)
pids=()
Cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap Cleanup EXIT

# A virtual screen of its own: Xvfb picks a free display and names it.
Xvfb -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LANG=C.UTF-8

# Click at a place of the main window, in the design's pixels (the window opens at its
# design size, so the places of the controls are those of the design).
Click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 0.3
}
# Types a command into the command line and sends it with Enter.
Send() {
    Click 200 462
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --delay 40 "$1"
    xdotool key Return
    sleep 1.2
}

# Shot NAME MODE: the demo device in MODE and Quillon connected to it, in a fresh folder;
# the caller drives the window and photographs it with Photograph.
Shot() {
    local name=$1 mode=$2
    mkdir -p "$work/$name"
    build/src/demo/quillon-demo --mode "$mode" --link "$work/ttyDemo" >"$work/demo.out" 2>&1 &
    demo=$!
    pids+=("$demo")
    for _ in $(seq 100); do
        [ -s "$work/demo.out" ] && break
        sleep 0.1
    done
    build/src/quillon --workdir "$work/$name" --port "$work/ttyDemo" --baud 115200 --connect \
        2>"$work/$name.log" &
    quillon=$!
    pids+=("$quillon")
    # The first start in a fresh folder tells that it made a new macro library: a message
    # box named "Quillon" before the main window shows. Enter closes it.
    window=
    for _ in $(seq 200); do
        window=$(xdotool search --onlyvisible --name "^Quillon v" 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        message=$(xdotool search --onlyvisible --name "^Quillon$" 2>/dev/null | head -1) || true
        if [ -n "$message" ]; then
            xdotool windowfocus --sync "$message" key Return
        fi
        sleep 0.1
    done
    [ -n "$window" ] || { Say "the main window did not show; see $work/$name.log"; exit 1; }
    sleep 1
}
# Right-clicks a place of the main window and waits for the menu to show.
RightClick() {
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.3
    xdotool mousedown 3
    sleep 0.3
    xdotool mouseup 3
    sleep 1
}
# Photograph NAME [screen]: the main window; with "screen", the part of the screen it
# covers, so that an open menu (a window of its own) is in the picture too.
Photograph() {
    if [ "${2:-}" = screen ]; then
        local X Y WIDTH HEIGHT SCREEN WINDOW
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "docs/$1.png"
    else
        import -window "$window" "docs/$1.png"
    fi
    kill "$quillon" "$demo"
    wait "$quillon" "$demo" 2>/dev/null || true
    Say "made docs/$1.png"
}

mkdir -p docs

# AT commands in ASCII with time stamps.
Shot quillon-at at
Click 80 428  # "TIME + "
Send ATI
Send AT+GMR
Send AT+CSQ
Photograph quillon-at

# Modbus in HEX: the tail emptied, a read of two registers with its CRC.
Shot quillon-modbus modbus
Click 80 428   # "TIME + "
Click 140 436  # "HEX"
Click 780 462  # the tail
xdotool key --clearmodifiers ctrl+a BackSpace
Send "01 03 00 00 00 02 C4 0B"
Send "01 03 00 14 00 03 45 CF"
Send "01 06 00 01 00 03 98 0B"
Photograph quillon-modbus

# The port box's menu: parity, flow control, DTR and RTS. The port box itself is disabled
# while connected, so the menu comes from "Disconnect" beside it.
Shot quillon-port-menu at
Send ATI
RightClick 35 12
xdotool mousemove --window "$window" 90 22  # "Чётность" opens its choices
sleep 1
Photograph quillon-port-menu screen

# The log view's menu with the text encoding.
Shot quillon-encoding-menu at
Send ATI
RightClick 300 120
Photograph quillon-encoding-menu screen
