#!/usr/bin/env bash
# Checks by hand, under Xvfb, that the window always shows the whole picture: at start, after
# Alt-Enter and after resizes, first with no window manager (which ignores full screen and the
# minimum size), then under openbox. Needs a build (./run.sh) and, from Debian:
#   apt-get install xvfb openbox xdotool imagemagick
# Usage: scripts/check-window.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
program="$PWD/${1:-build}/src/orvane"
[[ -x "$program" ]] || { echo "check-window.sh: no $program; build first" >&2; exit 2; }
for tool in Xvfb openbox xdotool import convert xwininfo; do
    command -v "$tool" >/dev/null || { echo "check-window.sh: needs $tool" >&2; exit 2; }
done

work="$(mktemp -d)"
display=":$((190 + RANDOM % 100))"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY="$display"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
failures=0

start_program() {
    "$program" examples/demo.mod >"$work/out.txt" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    for _ in $(seq 50); do
        window="$(xdotool search --name '^ORVANE$' 2>/dev/null | head -1 || true)"
        [[ -n "$window" ]] && break
        sleep 0.1
    done
    sleep 0.5
}

# The picture's place in the window: the box of what is not black around it.
check() {
    local what="$1" expect_size="$2" expect_box="$3"
    sleep 0.7
    local size box
    size="$(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')"
    import -window "$window" "$work/shot.png"
    box="$(convert "$work/shot.png" -bordercolor black -border 1 -trim -format '%wx%h+%[fx:page.x-1]+%[fx:page.y-1]' info:)"
    if [[ "$size" == "$expect_size" && "$box" == "$expect_box" ]]; then
        echo "ok    $what: window $size, picture $box"
    else
        echo "FAIL  $what: window $size (want $expect_size), picture $box (want $expect_box)"
        failures=$((failures + 1))
    fi
}

echo "-- no window manager"
start_program
check "at start" 960x600 960x600+0+0
xdotool key --window "$window" alt+Return
check "Alt-Enter refused" 960x600 960x600+0+0
xdotool windowsize "$window" 700 450
check "resized to 700x450" 700x450 640x400+30+25
xdotool windowsize "$window" 200 150
check "resized below the minimum" 200x150 200x125+0+12
kill "$program_pid"

echo "-- openbox"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
start_program
check "at start" 960x600 960x600+0+0
xdotool windowactivate --sync "$window"
xdotool key alt+Return
check "Alt-Enter: full screen" 1280x1024 1280x800+0+112
xdotool key alt+Return
check "Alt-Enter: back" 960x600 960x600+0+0
xdotool windowsize "$window" 100 100
check "resized below the minimum" 320x200 320x200+0+0
xdotool windowsize "$window" 1000 700
check "resized to 1000x700" 1000x700 960x600+20+50
kill "$program_pid"

if grep -q . "$work/out.txt" && ! grep -qx "no audio device: playing silently" "$work/out.txt"; then
    echo "FAIL  the program printed:"; cat "$work/out.txt"; failures=$((failures + 1))
fi
if [[ $failures -eq 0 ]]; then echo "all checks passed"; else echo "$failures checks failed"; fi
exit $((failures > 0))
