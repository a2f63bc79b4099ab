#!/usr/bin/env bash
# The time from starting ORVANE to its first picture (the main screen shown), N runs under
# Xvfb on the demo song, with the median and the worst. Needs a Release build with benchmarks
# (the probe library is built beside them) and Xvfb (apt-get install xvfb):
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
#   cmake --build build-release
#   bench/first_picture.sh build-release 20
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"
runs="${2:-20}"
probe="$PWD/$build/bench/libfirst_picture_probe.so"
program="$PWD/$build/src/orvane"
[[ -f "$probe" && -x "$program" ]] || { echo "first_picture.sh: build $build first (with benchmarks)" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "first_picture.sh: needs Xvfb (apt-get install xvfb)" >&2; exit 2; }

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
out="$(mktemp)"
for _ in $(seq "$runs"); do
    DISPLAY="$display" FIRST_PICTURE_OUT="$out" FIRST_PICTURE_START="$(date +%s%N)" LD_PRELOAD="$probe" \
        "$program" examples/demo.mod >/dev/null 2>&1 || true
done
sort -n "$out" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no picture seen"; exit 1 }
    printf "first picture after %d runs: median %.1f ms, best %.1f ms, worst %.1f ms\n", NR, v[int((NR + 1) / 2)], v[1], v[NR] }'
rm -f "$out"
