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
          libsoxr-dev libcli11-dev nlohmann-json3-dev zlib1g-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev)
# The sanitizers' run-time libraries come apart from the compiler on newer releases.
clang_packages=(clang libclang-rt-dev)
# help2man makes the manual pages from the programs' --help; the rest check what is installed.
package_packages=(help2man dpkg-dev file desktop-file-utils appstream lintian man-db)

extra=()
if [[ ${1:-} == --only ]]; then
    shift
    packages=()
    extra=("$@")
else
    for arg in "$@"; do
        case $arg in
            --tests) packages+=("${test_packages[@]}") ;;
            --clang) packages+=("${clang_packages[@]}") ;;
            --package) packages+=("${package_packages[@]}") ;;
            *) extra+=("$arg") ;;
        esac
    done
fi
packages+=("${extra[@]}")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
