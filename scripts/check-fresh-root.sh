#!/usr/bin/env bash
# Checks by hand that the suite passes on a machine that has nothing installed yet: for each
# Debian release named (default: trixie bookworm) it makes a fresh root with mmdebstrap, puts a
# clean clone of the committed tree in it and runs ./run.sh, then ./test.sh --clang and the
# browser tests (as CI does: ./web.sh --build, then tests/web/run.sh in headless Chromium) there
# under chroot; they install what they need from the Debian mirror (and playwright-core from
# npm). Then it builds the Debian package there (packaging/check-package.sh, which checks it
# too) and installs it with apt in a second fresh root that has nothing of the build:
# `orvane --version`, renders of the installed demo song, the tracker started headless, and
# `apt remove`. Needs root; installs mmdebstrap and git when they are missing; takes a while.
# Usage: scripts/check-fresh-root.sh [--package-only] [RELEASE ...]
#   --package-only: the package's steps alone, without ./run.sh, ./test.sh --clang and the
#   browser tests.
#   KEEP_ROOT=1 keeps the roots (in /tmp/orvane-root-RELEASE.*) to look around afterwards.
#   CMAKE_BUILD_PARALLEL_LEVEL=N limits the build jobs in the root (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"
[[ $(id -u) -eq 0 ]] || { echo "check-fresh-root.sh: needs root (mmdebstrap, mount, chroot)" >&2; exit 2; }
scripts/install-deps.sh --only mmdebstrap git
for tool in mmdebstrap git chroot mount; do
    command -v "$tool" >/dev/null || { echo "check-fresh-root.sh: needs $tool" >&2; exit 2; }
done
package_only=0
if [[ ${1:-} == --package-only ]]; then
    package_only=1
    shift
fi
releases=("$@")
[[ ${#releases[@]} -gt 0 ]] || releases=(trixie bookworm)

root=""
user_root=""
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    mounted=()
    if [[ -z "${KEEP_ROOT:-}" ]]; then
        [[ -n "$root" ]] && rm -rf --one-file-system "$root"
        [[ -n "$user_root" ]] && rm -rf --one-file-system "$user_root"
    fi
    root=""
    user_root=""
}
trap cleanup EXIT

bind() {
    mkdir -p "$2"
    mount --bind "$1" "$2"
    mounted+=("$2")
}

results=()
failures=0
for release in "${releases[@]}"; do
    root="$(mktemp -d "/tmp/orvane-root-$release.XXXXXX")"
    log="$root.log"
    echo "== $release: making a fresh root in $root (log: $log)"
    if ! mmdebstrap --variant=apt --include=ca-certificates \
        --aptopt='Acquire::Check-Valid-Until "false"' "$release" "$root" >"$log" 2>&1; then
        echo "FAIL  $release: mmdebstrap failed (see $log)"
        results+=("$release: root not made")
        failures=$((failures + 1))
        cleanup
        continue
    fi
    # The committed tree only, as CI sees it.
    git clone -q --no-hardlinks "$repo" "$root/orvane"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The root trusts the certificate authorities the host trusts (a network that answers for
    # the npm registry with a certificate of its own, say).
    [[ -f /etc/ssl/certs/ca-certificates.crt ]] && cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/host-ca-certificates.crt"
    bind /proc "$root/proc"
    bind /sys "$root/sys"
    bind /dev "$root/dev"
    bind /dev/pts "$root/dev/pts"
    mkdir -p "$root/dev/shm"
    in_root=(chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb
             NODE_EXTRA_CA_CERTS=/etc/ssl/host-ca-certificates.crt
             CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
    if [[ $package_only -eq 0 ]]; then
    # ./run.sh first: it installs only what the program needs, builds it and starts it (here
    # without a display or a sound card, ended once it has run for a few seconds).
    echo "== $release: ./run.sh in the fresh root"
    start=$SECONDS
    if "${in_root[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /bin/bash -c '
        cd /orvane
        ./run.sh & pid=$!
        # run.sh becomes the program once it is built.
        while kill -0 $pid 2>/dev/null && [[ "$(readlink /proc/$pid/exe)" != */build/src/orvane ]]; do
            sleep 1
        done
        sleep 5
        kill $pid 2>/dev/null || { echo "run.sh: the program is not running"; exit 1; }
        if dpkg-query -W -f="\${Status}" libgtest-dev 2>/dev/null | grep -q "install ok installed"; then
            echo "run.sh installed the test libraries"; exit 1
        fi' >>"$log" 2>&1; then
        results+=("$release: ./run.sh built and started the program in $((SECONDS - start)) s, without the test libraries")
    else
        results+=("$release: ./run.sh FAILED (see $log)")
        failures=$((failures + 1))
    fi
    echo "== $release: ./test.sh --clang in the fresh root"
    start=$SECONDS
    if "${in_root[@]}" /bin/bash -c 'cd /orvane && ./test.sh --clang' >>"$log" 2>&1; then
        results+=("$release: ./test.sh --clang passed in $((SECONDS - start)) s (GCC $(chroot "$root" g++ -dumpfullversion 2>/dev/null), $(chroot "$root" clang++ --version 2>/dev/null | head -1))")
    else
        results+=("$release: ./test.sh --clang FAILED after $((SECONDS - start)) s (see $log)")
        failures=$((failures + 1))
        tail -30 "$log"
    fi
    echo "== $release: ./web.sh --build and the browser tests in the fresh root"
    start=$SECONDS
    if "${in_root[@]}" /bin/bash -c 'cd /orvane && ./web.sh --build && tests/web/run.sh' >>"$log" 2>&1; then
        results+=("$release: the site built and the browser tests passed in $((SECONDS - start)) s (emscripten $(chroot "$root" emcc --version 2>/dev/null | head -1 | grep -o '[0-9]*\.[0-9]*\.[0-9]*' | head -1), $(chroot "$root" chromium --version 2>/dev/null))")
    else
        results+=("$release: the site or the browser tests FAILED after $((SECONDS - start)) s (see $log)")
        failures=$((failures + 1))
        tail -30 "$log"
    fi
    fi
    # The package, built and checked where the sources are.
    echo "== $release: the Debian package (packaging/check-package.sh) in the fresh root"
    start=$SECONDS
    if "${in_root[@]}" /bin/bash -c 'cd /orvane && packaging/check-package.sh' >>"$log" 2>&1; then
        results+=("$release: packaging/check-package.sh passed in $((SECONDS - start)) s")
    else
        results+=("$release: packaging/check-package.sh FAILED (see $log)")
        failures=$((failures + 1))
        tail -30 "$log"
        cleanup
        continue
    fi
    # A user's machine: a second fresh root with nothing of the build, where apt brings what
    # the package depends on.
    user_root="$(mktemp -d "/tmp/orvane-root-$release-user.XXXXXX")"
    echo "== $release: apt install of the package in a second fresh root ($user_root)"
    if ! mmdebstrap --variant=apt --include=ca-certificates \
        --aptopt='Acquire::Check-Valid-Until "false"' "$release" "$user_root" >>"$log" 2>&1; then
        results+=("$release: the user's root not made (see $log)")
        failures=$((failures + 1))
        cleanup
        continue
    fi
    cp "$root"/orvane/build-package/orvane_*.deb "$user_root/tmp/"
    cp /etc/resolv.conf "$user_root/etc/resolv.conf"
    bind /proc "$user_root/proc"
    bind /dev "$user_root/dev"
    bind /dev/pts "$user_root/dev/pts"
    in_user_root=(chroot "$user_root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb
                  DEBIAN_FRONTEND=noninteractive)
    if "${in_user_root[@]}" /bin/bash -c '
        set -e
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends /tmp/orvane_*.deb
        echo "installed: $(dpkg-query -W -f="\${Version} \${Depends}" orvane)"
        test "$(orvane --version)" = "orvane $(dpkg-query -W -f="\${Version}" orvane)"
        orvane-mod --version; orvane-replay --version
        mkdir -p /tmp/user && cd /tmp/user
        orvane-mod render /usr/share/orvane/demo.mod -o demo.wav --seconds 2
        test "$(stat -c %s demo.wav)" -gt 20000
        printf "wait 10\nshot shot.png\n" >shot.script
        orvane-replay shot.script -- /usr/share/orvane/demo.mod
        test -s shot.png
        # The tracker as a menu starts it, on SDL dummy drivers: the demo song into the user folder.
        HOME=/tmp/user SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy orvane & pid=$!
        sleep 3
        kill $pid
        cmp /tmp/user/.local/share/orvane/DEMO.MOD /usr/share/orvane/demo.mod
        echo "the installed programs ran"
        apt-get remove -y -qq orvane
        status="$(dpkg-query -W -f="\${Status}" orvane 2>/dev/null || true)"
        case $status in *installed*|*config-files*) echo "after apt remove: $status"; exit 1 ;; esac
        for path in /usr/bin/orvane /usr/bin/orvane-mod /usr/share/orvane /usr/share/doc/orvane \
                    /usr/share/applications/orvane.desktop /usr/share/man/man1/orvane.1.gz; do
            if [[ -e $path ]]; then echo "left after apt remove: $path"; exit 1; fi
        done
        echo "apt remove left nothing"' >>"$log" 2>&1; then
        results+=("$release: apt install ./orvane_*.deb in a fresh root, orvane --version, the renders and the tracker on the installed data, apt remove: passed ($(grep -m1 "^installed: " "$log" | cut -c12-))")
    else
        results+=("$release: apt install of the package in a fresh root FAILED (see $log)")
        failures=$((failures + 1))
        tail -30 "$log"
    fi
    cleanup
done
printf '%s\n' "${results[@]}"
exit $((failures > 0))
