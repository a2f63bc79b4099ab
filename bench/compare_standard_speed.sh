#!/usr/bin/env bash
# Times `orvane-mod render --engine standard --stereo` against openmpt123 and xmp writing the
# same module as a 16-bit stereo WAV at 48 kHz, each to the end of its song, in turns (one run
# of each, the ratios taken turn by turn). Without modules it times the generated song of
# bench/song_render at 38 order positions (about five minutes).
# Usage: bench/compare_standard_speed.sh [BUILD_DIR] [RUNS] [MODULE ...]
# Use an optimised build (-DCMAKE_BUILD_TYPE=Release -DORVANE_SANITIZE=OFF). The files go to
# /dev/shm (or to the folder SCRATCH names), so that the disk is not what is timed.
set -euo pipefail

build=${1:-build-release}
runs=${2:-11}
shift $(($# < 2 ? $# : 2))
orvane=$build/tools/orvane-mod
for tool in openmpt123 xmp bc; do
    command -v $tool >/dev/null || { echo "compare_standard_speed.sh: $tool is not installed" >&2; exit 1; }
done
[[ -x $orvane ]] || { echo "compare_standard_speed.sh: $orvane is not built" >&2; exit 1; }

scratch=/tmp
[[ -d /dev/shm && -w /dev/shm ]] && scratch=/dev/shm
scratch=${SCRATCH:-$scratch}
work=$(mktemp -d "$scratch/compare_standard.XXXXXX")
trap 'rm -rf "$work"' EXIT

modules=("$@")
if [[ ${#modules[@]} -eq 0 ]]; then
    "$build/bench/song_render" --write-module "$work/generated-38.mod" 38
    modules=("$work/generated-38.mod")
fi

time_once() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    echo "$EPOCHREALTIME - $start" | bc -l
}
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-34s %8s %10s %13s %8s %9s %9s\n' module audio_s orvane_ms openmpt123_ms xmp_ms vs_openmpt vs_xmp
for module in "${modules[@]}"; do
    cp "$module" "$work/song.mod"
    orvane_cmd=("$orvane" render --engine standard --stereo --rate 48000 "$work/song.mod" -o "$work/orvane.wav")
    openmpt_cmd=(openmpt123 --quiet --force --render --samplerate 48000 --channels 2 --no-float --subsong 0
        "$work/song.mod")
    xmp_cmd=(xmp -q --norc -f 48000 -o "$work/xmp.wav" "$work/song.mod")
    "${orvane_cmd[@]}" >/dev/null && "${openmpt_cmd[@]}" >/dev/null 2>&1 && "${xmp_cmd[@]}" >/dev/null 2>&1
    seconds=$(echo "($(stat -c %s "$work/orvane.wav") - 44) / 192000" | bc -l | cut -c1-6)
    turns=$work/turns.txt
    : >"$turns"
    for ((i = 0; i < runs; ++i)); do
        echo "$(time_once "${orvane_cmd[@]}") $(time_once "${openmpt_cmd[@]}") $(time_once "${xmp_cmd[@]}")" >>"$turns"
    done
    printf '%-34s %8s %10.1f %13.1f %8.1f %8.1fx %8.1fx\n' "$(basename "$module")" "$seconds" \
        "$(awk '{ print $1 * 1000 }' "$turns" | median)" "$(awk '{ print $2 * 1000 }' "$turns" | median)" \
        "$(awk '{ print $3 * 1000 }' "$turns" | median)" "$(awk '{ print $2 / $1 }' "$turns" | median)" \
        "$(awk '{ print $3 / $1 }' "$turns" | median)"
done
echo "(medians of $runs turns; the files in $scratch)"
