#!/usr/bin/env bash
# Fuzzes the module loader with libFuzzer (AddressSanitizer and UBSan) for SECONDS (default 120).
# Inputs that crash go to tests/data/fuzz-regressions/, which the test suite replays.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-120}"
# libFuzzer comes with clang (its runtime with the clang package's dependencies).
scripts/install-deps.sh clang
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_load_module

regressions="$PWD/tests/data/fuzz-regressions"
corpus="build-fuzz/corpus/load_module"
mkdir -p "$corpus" "$regressions"
# The kept inputs seed the work corpus, so the fuzzer starts from the known hard cases.
cp -n "$regressions"/*.bin "$corpus"/ 2>/dev/null || true

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
build-fuzz/tools/fuzz_load_module "$corpus" -max_total_time="$seconds" -max_len=70000 -len_control=20 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$regressions/" || status=$?
for found in "$regressions"/crash-* "$regressions"/timeout-* "$regressions"/leak-* "$regressions"/oom-* "$regressions"/slow-unit-*; do
    [[ -e "$found" && "$found" != *.bin ]] || continue
    mv "$found" "$found.bin"
    echo "kept $found.bin: add it to git, the suite replays it"
done
exit "$status"
