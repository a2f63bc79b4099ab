#!/usr/bin/env bash
# Fetches the MOD files of some of Debian's game-data packages (they stay out of the
# repository) and checks that a load and a save of each changes nothing but the restart byte.
#   scripts/check-real-modules.sh [BUILD_DIR]   (default build-test, built by ./test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
work=${ORVANE_MODULES_CACHE:-$HOME/.cache/orvane-real-modules}
mkdir -p "$work/debs" "$work/files"
packages=(tecnoballz-data ironseed-data circuslinux-data open-invaders-data ri-li-data bomberclone-data
          alex4-data blobwars-data gnurobbo-data nikwi-data amoebax-data briquolo-data mirrormagic-data
          koules kraptor-data njam-data)
(
    cd "$work/debs"
    for p in "${packages[@]}"; do
        ls "${p}"_*.deb >/dev/null 2>&1 || apt-get download -qq "$p" || echo "check-real-modules: $p not fetched"
    done
)
for deb in "$work"/debs/*.deb; do
    [[ -d "$work/files/$(basename "$deb" .deb)" ]] || dpkg-deb -x "$deb" "$work/files/$(basename "$deb" .deb)"
done
cmake --build "$build" --target orvane_tests_module
ORVANE_REAL_MODULES="$work/files" "$build/tests/orvane_tests_module" --gtest_filter='RealModules.*'
