#!/usr/bin/env bash
# Installs what is missing, builds ORVANE (Release) into build/ and starts it:
#   ./run.sh [MODULE] [/S|/C]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
if [[ ! -f build/build.ninja ]]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF >/dev/null
fi
cmake --build build --target orvane orvane-mod orvane-mod-play orvane-replay
exec build/src/orvane "$@"
