#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, in build-test/) and runs the whole suite; then builds the tests where the audio thread
# meets a screen with ThreadSanitizer (build-tsan/) and runs them.
#   ./test.sh [--clang]   --clang: the whole suite once more, built with clang (build-clang/)
set -euo pipefail
cd "$(dirname "$0")"
with_clang=0
for arg in "$@"; do
    case $arg in
        --clang) with_clang=1 ;;
        *) echo "usage: ./test.sh [--clang]" >&2; exit 2 ;;
    esac
done
deps=(--tests)
[[ $with_clang -eq 1 ]] && deps+=(--clang)
scripts/install-deps.sh "${deps[@]}"

# Kernels that randomise more address bits than the sanitizers' memory layout leaves room for
# make them abort ("unexpected memory mapping"); there the sanitized programs (the build runs
# them too, to list their tests) run with address randomisation off.
sanitized=()
rnd_bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)
if [[ $rnd_bits -gt 28 ]]; then
    if setarch "$(uname -m)" -R true 2>/dev/null; then
        sanitized=(setarch "$(uname -m)" -R)
        echo "test.sh: vm.mmap_rnd_bits is $rnd_bits: the sanitized programs run without address randomisation (setarch -R)"
    else
        echo "test.sh: vm.mmap_rnd_bits is $rnd_bits and setarch -R is refused here: the sanitizers may abort"
    fi
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# The whole suite of one build directory, sanitized with AddressSanitizer and UBSan.
run_suite() {
    local dir=$1
    shift
    if [[ ! -f $dir/build.ninja ]]; then
        "$@" cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BENCH=ON >/dev/null
    fi
    "${sanitized[@]}" cmake --build "$dir"
    "${sanitized[@]}" ctest --test-dir "$dir" --output-on-failure --no-label-summary -j "$(nproc)"
}
run_suite build-test

# The play screen, the sample screens and the platform's audio stream run with the player on
# its own thread in these tests; orvane-mod makes the render the play screen is checked against.
thread_tests=(orvane_tests_playscreen orvane_tests_instrument orvane_tests_platform)
if [[ ! -f build-tsan/build.ninja ]]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_TSAN=ON -DORVANE_BENCH=OFF >/dev/null
fi
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"${sanitized[@]}" cmake --build build-tsan --target "${thread_tests[@]}" orvane-mod
labels=$(IFS='|'; echo "^(${thread_tests[*]})\$")
"${sanitized[@]}" ctest --test-dir build-tsan --output-on-failure --no-label-summary -j "$(nproc)" -L "$labels"
echo "ThreadSanitizer: ${thread_tests[*]} clean"

if [[ $with_clang -eq 1 ]]; then
    run_suite build-clang env CXX=clang++
fi
