#!/usr/bin/env bash
# The browser tests: builds the site (./web.sh --build) and the native replay tool they compare
# with, installs playwright-core from the lock file, runs them in the system's headless Chromium.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/../.." && pwd)"
# A Node.js that brings its own npm needs no Debian npm (they conflict).
"$top/scripts/install-deps.sh" --only chromium nodejs
command -v npm >/dev/null || "$top/scripts/install-deps.sh" --only npm
"$top/web.sh" --build
if [[ ! -x "${ORVANE_REPLAY:-$top/build-test/tools/orvane-replay}" ]]; then
    cmake --build "$top/build-test" --target orvane-replay
fi
cd "$here"
npm ci --no-audit --no-fund --silent
node --test tracker.test.js
