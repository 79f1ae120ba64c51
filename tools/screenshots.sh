#!/usr/bin/env bash
# Makes the screenshots of the README (docs/*.png): starts the demo device and Quillon
# under a virtual X server (Xvfb), types the commands a user would type, and photographs
# the main window. Anyone can run it again after the window changes:
#   tools/screenshots.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
source tools/prepare.sh
EnsurePackages "${QUILLON_PACKAGES[@]}" xvfb xdotool imagemagick python3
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

# A GPS receiver on the move behind the link $1: GGA and RMC sentences, ten of each a
# second, whose altitude, speed and time change as they would on a drive.
GpsReceiver() {
    python3 - "$1" <<'PYTHON'
import math, os, sys, time, tty
master, slave = os.openpty()
tty.setraw(slave)
os.symlink(os.ttyname(slave), sys.argv[1])
print("ready", flush=True)

def sentence(body):
    sum = 0
    for c in body.encode():
        sum ^= c
    return "$%s*%02X\r\n" % (body, sum)

n = 0
while True:
    t = 12 * 3600 + 35 * 60 + n / 10
    stamp = "%02d%02d%05.2f" % (t // 3600, t % 3600 // 60, t % 60)
    altitude = 545.4 + 30 * math.sin(n / 60) + 3 * math.sin(n / 7)
    speed = max(0.0, 22 + 18 * math.sin(n / 45 + 1))
    os.write(master, (sentence("GPGGA,%s,4807.038,N,01131.000,E,1,08,0.9,%.1f,M,46.9,M,,"
                               % (stamp, altitude)) +
                      sentence("GPRMC,%s,A,4807.038,N,01131.000,E,%05.1f,084.4,311214,003.1,W"
                               % (stamp, speed))).encode())
    n += 1
    time.sleep(0.1)
PYTHON
}

# Shot NAME MODE: the demo device in MODE (or the GPS receiver above, for "gps") and
# Quillon connected to it, in a fresh folder; the caller drives the window and
# photographs it with Photograph.
Shot() {
    local name=$1 mode=$2
    mkdir -p "$work/$name"
    rm -f "$work/ttyDemo"
    if [ "$mode" = gps ]; then
        GpsReceiver "$work/ttyDemo" >"$work/demo.out" 2>&1 &
    else
        build/src/demo/quillon-demo --mode "$mode" --link "$work/ttyDemo" >"$work/demo.out" 2>&1 &
    fi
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
# Photograph NAME [screen|WINDOW]: the main window; with "screen", the part of the screen
# it covers, so that an open menu (a window of its own) is in the picture too; or the
# window WINDOW.
Photograph() {
    if [ "${2:-}" = screen ]; then
        local X Y WIDTH HEIGHT SCREEN WINDOW
        eval "$(xdotool getwindowgeometry --shell "$window")"
        import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "docs/$1.png"
    else
        import -window "${2:-$window}" "docs/$1.png"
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

# The plot of the moving receiver: every series but the altitude, the speed and the date
# hidden, each on its own axis, so that a date and an altitude are read together.
mkdir -p "$work/quillon-plot"
hidden=
for series in '$GPGGA.'{1,2,4,6,7,8,11} '$GPRMC.'{1,3,5,8,10}; do
    hidden+=${hidden:+,}$series
done
printf 'plot.scale=axes\nplot.hidden=%s\nplot.left=40\nplot.top=40\nplot.width=1000\nplot.height=560\n' \
    "$hidden" >"$work/quillon-plot/CfgExtra"
Shot quillon-plot gps
xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+g
plot=
for _ in $(seq 100); do
    plot=$(xdotool search --onlyvisible --name "^График$" 2>/dev/null | head -1) || true
    [ -n "$plot" ] && break
    sleep 0.1
done
[ -n "$plot" ] || { Say "the plot window did not show; see $work/quillon-plot.log"; exit 1; }
sleep 12
Photograph quillon-plot "$plot"
