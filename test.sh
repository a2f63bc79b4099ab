#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, in build-test/) and runs the whole suite; then builds the tests where the audio thread
# meets a screen with ThreadSanitizer (build-tsan/) and runs them.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [[ ! -f build-test/build.ninja ]]; then
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON -DORVANE_BENCH=ON >/dev/null
fi
cmake --build build-test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j "$(nproc)"

# The play screen, the sample screens and the platform's audio stream run with the player on
# its own thread in these tests.
thread_tests=(orvane_tests_playscreen orvane_tests_instrument orvane_tests_platform)
if [[ ! -f build-tsan/build.ninja ]]; then
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_TSAN=ON -DORVANE_BENCH=OFF >/dev/null
fi
cmake --build build-tsan --target "${thread_tests[@]}"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for t in "${thread_tests[@]}"; do
    (cd build-tsan/tests && "./$t" --gtest_brief=1)
done
echo "ThreadSanitizer: ${thread_tests[*]} clean"
