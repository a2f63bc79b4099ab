#!/usr/bin/env bash
# Fuzzes the module loader, the standard engine's render of what it loads, the SMP, VOC and
# sound-file readers, the input-script reader, the settings file's reader and the MIDI message
# reader with libFuzzer (AddressSanitizer and UBSan) for SECONDS each (default 120); TARGET...
# picks some of them (load_module, standard_render, smp_reader, voc_reader, wav_reader,
# script_reader, settings_reader, midi_reader).
# Inputs that crash go to tests/data/fuzz-regressions/ (the module loader's) or its folder
# for the reader (smp/, voc/, wav/, script/, settings/, midi/), which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-120}"
# libFuzzer comes with clang's run-time libraries.
scripts/install-deps.sh --clang
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(load_module standard_render smp_reader voc_reader wav_reader script_reader
                                      settings_reader midi_reader)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
    case "$target" in
        load_module) regressions="$PWD/tests/data/fuzz-regressions"; max_len=70000 ;;
        standard_render) regressions="$PWD/tests/data/fuzz-regressions/standard"; max_len=70000 ;;
        smp_reader) regressions="$PWD/tests/data/fuzz-regressions/smp"; max_len=70000 ;;
        voc_reader) regressions="$PWD/tests/data/fuzz-regressions/voc"; max_len=70000 ;;
        wav_reader) regressions="$PWD/tests/data/fuzz-regressions/wav"; max_len=20000 ;;
        script_reader) regressions="$PWD/tests/data/fuzz-regressions/script"; max_len=8192 ;;
        settings_reader) regressions="$PWD/tests/data/fuzz-regressions/settings"; max_len=8192 ;;
        midi_reader) regressions="$PWD/tests/data/fuzz-regressions/midi"; max_len=4096 ;;
        *) echo "unknown target $target" >&2; exit 2 ;;
    esac
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus" "$regressions"
    # The kept inputs seed the work corpus, so the fuzzer starts from the known hard cases.
    cp -n "$regressions"/*.bin "$corpus"/ 2>/dev/null || true
    # The engine starts from the module reader's kept inputs too.
    [[ $target == standard_render ]] && { cp -n tests/data/fuzz-regressions/*.bin "$corpus"/ 2>/dev/null || true; }
    echo "== fuzz_$target for $seconds s"
    # libsndfile's MP3 decoder reports every broken frame on stderr; those lines are dropped.
    build-fuzz/tools/"fuzz_$target" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -len_control=20 \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$regressions/" \
        2> >(grep --line-buffered -v '^\[src/libmpg123' >&2) || status=$?
    for found in "$regressions"/crash-* "$regressions"/timeout-* "$regressions"/leak-* "$regressions"/oom-* \
        "$regressions"/slow-unit-*; do
        [[ -e "$found" && "$found" != *.bin ]] || continue
        mv "$found" "$found.bin"
        echo "kept $found.bin: add it to git, the suite replays it"
    done
done
exit "$status"
