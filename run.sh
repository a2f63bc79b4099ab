#!/usr/bin/env bash
# Installs what is missing, builds ORVANE (Release) into build/ and starts it:
#   ./run.sh [MODULE] [/S|/C]
# Without a module it opens work/DEMO.MOD, a copy of the demo song made the first time, so a
# save never changes the file in the repository. A module named here is taken from the
# folder you are in. The program is built and started first; the command-line tools are
# built after it, in the background at a low priority (build/tools.log), while it runs.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$here/build"
log="$here/build/run.log"
# One build at a time in build/: the tools' build of an earlier start may still be running.
lock="$here/build/.build-lock"
[[ -x "$here/build/src/orvane" ]] || echo "run.sh: installing what is missing and building ORVANE (see build/run.log)..."
if ! (
    cd "$here"
    scripts/install-deps.sh
    if [[ ! -f build/build.ninja ]]; then
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF
    fi
    flock "$lock" cmake --build build --target orvane
) >"$log" 2>&1; then
    cat "$log" >&2
    echo "run.sh: the build failed (the whole output is in build/run.log)" >&2
    exit 1
fi
(
    cd "$here"
    exec nice -n 10 flock "$lock" cmake --build build --target orvane-mod orvane-mod-play orvane-replay
) </dev/null >"$here/build/tools.log" 2>&1 &
# Without a module (nothing, or only the program's own options such as --engine), the demo.
if [[ $# -eq 0 || $1 == --* ]]; then
    mkdir -p "$here/work"
    [[ -e "$here/work/DEMO.MOD" ]] || cp "$here/examples/demo.mod" "$here/work/DEMO.MOD"
    cd "$here/work"
    exec "$here/build/src/orvane" DEMO.MOD "$@"
fi
exec "$here/build/src/orvane" "$@"
