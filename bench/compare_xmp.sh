#!/usr/bin/env bash
# Times `orvane-mod render` against xmp rendering the same generated module to an 8-bit mono
# WAV at the Covox rate, side by side, for a full-length song (76 order positions, 9.9 min)
# and a short one (24 positions, 3.1 min).
# Usage: bench/compare_xmp.sh [BUILD_DIR] [RUNS]
# Use an optimised build (-DCMAKE_BUILD_TYPE=Release -DORVANE_SANITIZE=OFF) for real figures.
set -euo pipefail

build=${1:-build-release}
runs=${2:-5}
orvane=$build/tools/orvane-mod
generator=$build/bench/song_render
for tool in "$orvane" "$generator"; do
    [[ -x $tool ]] || { echo "compare_xmp.sh: $tool is not built" >&2; exit 1; }
done
command -v xmp >/dev/null || { echo "compare_xmp.sh: xmp is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds of wall-clock time of the fastest of $runs runs.
best_of() {
    local best=
    for ((i = 0; i < runs; ++i)); do
        local start end took
        start=$(date +%s.%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc -l)
        if [[ -z $best ]] || (($(echo "$took < $best" | bc -l))); then best=$took; fi
    done
    echo "$best"
}

for positions in 76 24; do
    module=$work/bench$positions.mod
    "$generator" --write-module "$module" "$positions"
    orvane_cmd=("$orvane" render "$module" --device covox -o "$work/orvane.wav")
    xmp_cmd=(xmp -q -f 16572 -m -b 8 -i nearest -o "$work/xmp.wav" "$module")
    echo "== $positions order positions"
    "${orvane_cmd[@]}" | sed 's/^/   orvane-mod: /'
    if command -v hyperfine >/dev/null; then
        hyperfine --warmup 1 --runs "$runs" -N "${orvane_cmd[*]}" "${xmp_cmd[*]}"
        continue
    fi
    orvane_s=$(best_of "${orvane_cmd[@]}")
    xmp_s=$(best_of "${xmp_cmd[@]}")
    printf '   orvane-mod render: %.4f s (best of %d)\n' "$orvane_s" "$runs"
    printf '   xmp:               %.4f s (best of %d)\n' "$xmp_s" "$runs"
    printf '   ratio:             %.1fx\n' "$(echo "$xmp_s / $orvane_s" | bc -l)"
done
