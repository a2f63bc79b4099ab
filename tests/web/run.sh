#!/usr/bin/env bash
# The browser tests: builds the site (./web.sh --build) and the native replay tool they compare
# with (the test build's when there is one, else a Release build in build/ as ./run.sh makes),
# installs playwright-core from the lock file, runs them in the system's headless Chromium.
# Works in a fresh clone: everything it needs is installed or built first.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
# A Node.js that brings its own npm needs no Debian npm (they conflict).
"$top/scripts/install-deps.sh" --only chromium nodejs
command -v npm >/dev/null || "$top/scripts/install-deps.sh" --only npm
"$top/web.sh" --build

if [[ -z "${ORVANE_REPLAY:-}" ]]; then
    if [[ -x "$top/build-test/tools/orvane-replay" ]]; then
        ORVANE_REPLAY="$top/build-test/tools/orvane-replay"
        cmake --build "$top/build-test" --target orvane-replay >/dev/null
    else
        ORVANE_REPLAY="$top/build/tools/orvane-replay"
        mkdir -p "$top/build"
        if ! (
            cd "$top"
            scripts/install-deps.sh
            if [[ ! -f build/build.ninja ]]; then
                cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF
            fi
            cmake --build build --target orvane-replay
        ) >"$top/build/web-tests.log" 2>&1; then
            cat "$top/build/web-tests.log" >&2
            echo "tests/web/run.sh: the native replay tool did not build (the output is in build/web-tests.log)" >&2
            exit 1
        fi
    fi
fi
export ORVANE_REPLAY

cd "$here"
if ! npm ci --no-audit --no-fund >npm-ci.log 2>&1; then
    tail -20 npm-ci.log >&2
    registry="$(npm config get registry 2>/dev/null || echo '?')"
    echo "tests/web/run.sh: npm ci could not install playwright-core from tests/web/package-lock.json" \
         "(Node.js $(node --version), npm $(npm --version 2>/dev/null || echo '?'), registry $registry):" \
         "the lines above say why; the whole output is in tests/web/npm-ci.log." >&2
    if grep -qiE 'ENOTFOUND|ECONNREFUSED|ETIMEDOUT|EAI_AGAIN|network' npm-ci.log; then
        echo "tests/web/run.sh: the registry could not be reached: check the network or npm's registry setting." >&2
    elif grep -qiE 'CERT|certificate' npm-ci.log; then
        echo "tests/web/run.sh: the registry's certificate is not trusted here: give npm the authority" \
             "that signed it (NODE_EXTRA_CA_CERTS=FILE, or npm config set cafile FILE)." >&2
    elif grep -qiE 'EBADENGINE|Unsupported engine|requires node' npm-ci.log; then
        echo "tests/web/run.sh: this Node.js is too old for playwright-core; it needs Node.js 18 or newer." >&2
    elif grep -qiE 'EACCES|EPERM' npm-ci.log; then
        echo "tests/web/run.sh: npm may not write tests/web/node_modules or its cache: check their owner." >&2
    fi
    exit 1
fi
node --test tracker.test.js app.test.js
