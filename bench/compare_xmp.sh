#!/usr/bin/env bash
# Times `orvane-mod render` against xmp rendering the same module to an 8-bit mono WAV at the
# Covox rate with nearest-neighbour interpolation, in pairs (one run of each in turn, the ratio
# taken pair by pair), for the same length of audio: the shorter of the two players' lengths
# of the song, in whole seconds. Without modules it times the generated song at 38 order
# positions (about five minutes) and at 8 (about one minute).
# Usage: bench/compare_xmp.sh [BUILD_DIR] [RUNS] [MODULE ...]
# Use an optimised build (-DCMAKE_BUILD_TYPE=Release -DORVANE_SANITIZE=OFF) for real figures.
# Both players write their WAV files to the same folder: /tmp (or $TMPDIR), usually on the
# disk, or the folder SCRATCH names (SCRATCH=/dev/shm for a RAM disk). A render can be made
# again, so orvane-mod does not wait for the disk before it replaces the old file.
set -euo pipefail

build=${1:-build-release}
runs=${2:-11}
shift $(($# < 2 ? $# : 2))
orvane=$build/tools/orvane-mod
generator=$build/bench/song_render
for tool in "$orvane" "$generator"; do
    [[ -x $tool ]] || { echo "compare_xmp.sh: $tool is not built" >&2; exit 1; }
done
command -v xmp >/dev/null || { echo "compare_xmp.sh: xmp is not installed" >&2; exit 1; }

scratch=${SCRATCH:-${TMPDIR:-/tmp}}
work=$(mktemp -d "$scratch/compare_xmp.XXXXXX")
trap 'rm -rf "$work"' EXIT

modules=("$@")
if [[ ${#modules[@]} -eq 0 ]]; then
    for positions in 38 8; do
        "$generator" --write-module "$work/generated-$positions.mod" "$positions"
        modules+=("$work/generated-$positions.mod")
    done
fi

# Seconds of wall-clock time of one run, its output thrown away.
time_once() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    echo "$end - $start" | bc -l
}

# The median of the numbers on standard input.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Seconds of audio in an 8-bit mono WAV file at 16572 Hz.
wav_seconds() {
    echo "($(stat -c %s "$1") - 44) / 16572" | bc -l
}

printf '%-34s %8s %11s %11s %7s\n' module audio_s orvane_ms xmp_ms ratio
for module in "${modules[@]}"; do
    # Each player's own length of the song, then both cut to the shorter one.
    "$orvane" render "$module" --device covox -o "$work/orvane.wav" >/dev/null
    xmp -q --norc -f 16572 -m -b 8 -i nearest -o "$work/xmp.wav" "$module" >/dev/null 2>&1
    seconds=$(printf '%s\n%s\n' "$(wav_seconds "$work/orvane.wav")" "$(wav_seconds "$work/xmp.wav")" |
        sort -g | head -1 | cut -d. -f1)
    orvane_cmd=("$orvane" render "$module" --device covox --seconds "$seconds" -o "$work/orvane.wav")
    xmp_cmd=(xmp -q --norc -f 16572 -m -b 8 -i nearest -t "$seconds" -o "$work/xmp.wav" "$module")
    "${orvane_cmd[@]}" >/dev/null
    "${xmp_cmd[@]}" >/dev/null 2>&1  # one of each before the timed pairs
    pairs=$work/pairs.txt
    : >"$pairs"
    for ((i = 0; i < runs; ++i)); do
        a=$(time_once "${orvane_cmd[@]}")
        b=$(time_once "${xmp_cmd[@]}")
        echo "$a $b" >>"$pairs"
    done
    orvane_ms=$(awk '{ print $1 * 1000 }' "$pairs" | median)
    xmp_ms=$(awk '{ print $2 * 1000 }' "$pairs" | median)
    ratio=$(awk '{ print $2 / $1 }' "$pairs" | median)
    printf '%-34s %8s %11.2f %11.2f %6.1fx\n' "$(basename "$module")" "$seconds" "$orvane_ms" "$xmp_ms" "$ratio"
done
echo "(median of $runs pairs; the audio of both files in $scratch)"
