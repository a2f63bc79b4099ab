#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the build needs that are not installed yet: what the
# program and its tools need, and with --tests what the suite and the benchmarks need as well,
# with --clang the compiler for the suite's second build, with --package what builds the Debian
# package and checks it (manual pages, validators, lintian); with --only just the packages named
# (the browser build).
# Usage: scripts/install-deps.sh [--tests] [--clang] [--package] [extra package ...]
#        scripts/install-deps.sh --only package ...
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libsndfile1-dev
          libsoxr-dev libcli11-dev nlohmann-json3-dev zlib1g-dev librtmidi-dev)
# The MIDI tests run a JACK server with its dummy driver.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev jackd2 libjack-jackd2-dev)
clang_packages=(clang)
# The sanitizers' and libFuzzer's run-time libraries come apart from the compiler on newer
# releases (libclang-rt-dev); older ones (Ubuntu 22.04) ship them with clang and have no such
# package: it is installed only where the release has it.
optional_clang_packages=(libclang-rt-dev)
# help2man makes the manual pages from the programs' --help; the rest check what is installed.
package_packages=(help2man dpkg-dev file desktop-file-utils appstream lintian man-db)

extra=()
optional=()
if [[ ${1:-} == --only ]]; then
    shift
    packages=()
    extra=("$@")
else
    for arg in "$@"; do
        case $arg in
            --tests) packages+=("${test_packages[@]}") ;;
            --clang) packages+=("${clang_packages[@]}"); optional+=("${optional_clang_packages[@]}") ;;
            --package) packages+=("${package_packages[@]}") ;;
            *) extra+=("$arg") ;;
        esac
    done
fi
packages+=("${extra[@]}")

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
# An optional package is asked for where the release has it; the package lists tell, once
# they are there.
have_lists() {
    compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}
unsure=()
for p in "${optional[@]}"; do
    installed "$p" && continue
    if apt-cache show "$p" >/dev/null 2>&1; then
        missing+=("$p")
    elif ! have_lists; then
        unsure+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 && ${#unsure[@]} -eq 0 ]] && exit 0

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
for p in "${unsure[@]}"; do
    if apt-cache show "$p" >/dev/null 2>&1; then missing+=("$p"); fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
