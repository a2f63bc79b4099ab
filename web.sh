#!/usr/bin/env bash
# Installs what is missing (Debian packages only), builds ORVANE for the browser into
# build-web/ and serves the static site it leaves in build-web/site/:
#   ./web.sh [--port N] [--build]
# --build only builds; any static web server can host build-web/site/ (README.md: "In the
# browser" says what it should send).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=8080
serve=1
while [[ $# -gt 0 ]]; do
    case "$1" in
        --port)
            [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "web.sh: --port needs a number" >&2; exit 2; }
            port="$2"
            shift 2
            ;;
        --build)
            serve=0
            shift
            ;;
        *)
            echo "usage: ./web.sh [--port N] [--build]" >&2
            exit 2
            ;;
    esac
done

mkdir -p "$here/build-web"
log="$here/build-web/web.log"
if ! (
    cd "$here"
    scripts/install-deps.sh --only cmake ninja-build emscripten binaryen nodejs python3
    # Node from outside Debian does not find the modules Debian's emscripten runs with.
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
    if [[ ! -f build-web/build.ninja ]]; then
        emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build build-web
) >"$log" 2>&1; then
    cat "$log" >&2
    echo "web.sh: the build failed (the whole output is in build-web/web.log)" >&2
    exit 1
fi
echo "web.sh: the site is in build-web/site/"
[[ $serve -eq 1 ]] || exit 0
exec node "$here/src/platform/web/serve_site.js" "$here/build-web/site" "$port"
