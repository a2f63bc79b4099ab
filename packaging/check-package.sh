#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine would see it: lintian, the
# validators of the desktop entry, the AppStream data and the manual pages, then the package
# installed into a temporary root with dpkg --root, its programs started from there against
# their installed data only (the renders, a headless run of the tracker, the program itself on
# SDL's dummy drivers opening the demo song from the user's folder), and removed again.
# Needs root (dpkg --root); installs what it needs (scripts/install-deps.sh --package).
# Usage: packaging/check-package.sh [BUILD_DIR]     (default build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"
build="${1:-build-package}"
scripts/install-deps.sh --package

echo "== the package, built in $build"
# Built as Debian builds its packages: the shared libpng, and the distribution's hardening flags.
if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF \
        -DORVANE_STATIC_PNG=OFF "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
build="$(cd "$build" && pwd)"
rm -f "$build"/orvane_*.deb
cmake --build "$build" --target package >"$build/package.log" 2>&1 || { cat "$build/package.log"; exit 1; }
debs=("$build"/orvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL  no single orvane_*.deb in $build" >&2; exit 1; }
deb="$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")"
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg-deb -f "$deb" Architecture)"
project_version="$(sed -n 's/^project(orvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

failures=0
check() {  # check WHAT COMMAND...: runs the command, says ok or FAIL with its output
    local what=$1 out
    shift
    if out="$("$@" 2>&1)"; then
        echo "ok    $what"
    else
        echo "FAIL  $what"; [[ -z $out ]] || printf '%s\n' "$out" | sed 's/^/      /'
        failures=$((failures + 1))
    fi
}
check "the file is named orvane_${project_version}_${arch}.deb" test "$(basename "$deb")" = "orvane_${project_version}_${arch}.deb"
check "the package's version is the project's ($project_version)" test "$version" = "$project_version"
check "lintian finds no error" lintian --fail-on error --tag-display-limit 0 "$deb"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The libraries the programs link are the machine's: the root holds the package alone.
dpkg_root=(dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless --no-triggers)
check "dpkg --root installs it" "${dpkg_root[@]}" -i "$deb"
usr="$root/usr"

check "desktop-file-validate" desktop-file-validate "$usr/share/applications/orvane.desktop"
# What a file manager reads to offer the program for a MOD file.
opens_mod_files() {
    local apps="$work/applications"
    mkdir -p "$apps"
    cp "$usr/share/applications/orvane.desktop" "$apps/"
    update-desktop-database "$apps" && grep -qx "audio/x-mod=orvane.desktop;" "$apps/mimeinfo.cache"
}
check "update-desktop-database: a MOD file opens in orvane" opens_mod_files
check "appstreamcli validate" appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml
# The MIME type alone in a database of its own: the glob and the 31-instrument signature.
mkdir -p "$work/mime/packages"
cp "$usr/share/mime/packages/orvane.xml" "$work/mime/packages/"
check "update-mime-database reads the MIME type" update-mime-database "$work/mime"
check "*.mod is audio/x-mod" grep -qx "50:audio/x-mod:\*.mod" "$work/mime/globs2"
check "so is M.K. at byte 1080" grep -q "M.K." <(sed -n '/audio\/x-mod/,$p' "$work/mime/magic" | strings)
for size in 16 24 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/orvane.png"
    check "icon ${size}x$size" grep -q "PNG image data, $size x $size" <(file "$icon")
done
man_page_clean() {  # no warning of man while it lays the page out at 80 columns
    local warnings
    warnings="$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$1" 2>&1 >/dev/null)"
    [[ -z $warnings ]] || { echo "$warnings"; return 1; }
    LC_ALL=C.UTF-8 man -l "$1" | grep -q "$2 $project_version"
}
for program in orvane orvane-mod orvane-mod-play orvane-replay; do
    check "$program is installed in /usr/bin" test -x "$usr/bin/$program"
    check "$program --version is $project_version" test "$("$usr/bin/$program" --version)" = "${program/orvane-mod-play/orvane-mod} $project_version"
    check "man -l of $program.1" man_page_clean "$usr/share/man/man1/$program.1.gz" "$program"
done

# The installed programs from a folder of their own, with nothing of the source tree.
mkdir -p "$work/run" "$work/home"
cd "$work/run"
check "orvane-mod info of the installed demo song" grep -q "FIRST RUN" <("$usr/bin/orvane-mod" info "$usr/share/orvane/demo.mod")
check "orvane-mod render of the installed demo song" "$usr/bin/orvane-mod" render "$usr/share/orvane/demo.mod" -o demo.wav --seconds 2
check "the render is sound" test "$(stat -c %s demo.wav)" -gt 20000
# orvane-mod play hands over to the installed orvane-mod-play beside it.
check "orvane-mod play of a pattern on SDL's dummy audio" env SDL_AUDIODRIVER=dummy "$usr/bin/orvane-mod" play --pattern 0 "$usr/share/orvane/demo.mod"
printf 'wait 10\nshot installed.png\n' >shot.script
check "orvane-replay runs the installed tracker on the demo song" "$usr/bin/orvane-replay" shot.script -- "$usr/share/orvane/demo.mod"
(cd "$source_dir/examples" && "$build/tools/orvane-replay" "$work/run/shot.script" -- demo.mod >/dev/null && mv installed.png "$work/run/built.png") || true
check "it shows what the built one shows" cmp installed.png built.png

# The tracker itself, as a menu starts it: no module, a user who never ran it.
started_program() {  # started_program LOG ARGS...: runs it for three seconds, then ends it
    local log=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=dummy \
        SDL_AUDIODRIVER=dummy "$usr/bin/orvane" "$@" >"$log" 2>&1 &
    local pid=$!
    sleep 3
    readlink "/proc/$pid/cwd" >"$log.cwd" || true
    kill "$pid" 2>/dev/null || { echo "the program ended by itself:"; cat "$log"; return 1; }
    wait "$pid" 2>/dev/null || true
}
check "the installed program starts without a module" started_program first.log
check "it put the demo song into the user's folder" cmp "$work/home/data/orvane/DEMO.MOD" "$usr/share/orvane/demo.mod"
check "it works in that folder" test "$(cat first.log.cwd)" = "$work/home/data/orvane"
check "and said nothing but that it has no sound" test -z "$(grep -vx "no audio device: playing silently" first.log)"
cp "$usr/share/orvane/demo.mod" A.MOD
cp "$usr/share/orvane/demo.mod" B.MOD
# The desktop entry's command line, as a file manager fills it in for two selected files.
exec_line="$(sed -n 's/^Exec=//p' "$usr/share/applications/orvane.desktop")"
check "the desktop entry starts orvane with the files" test "$exec_line" = "orvane %F"
check "several modules: it starts with the first" started_program several.log "$PWD/A.MOD" "$PWD/B.MOD"
check "in the folder it was started in" test "$(cat several.log.cwd)" = "$work/run"
check "and says which it did not open" grep -qx "orvane: one module at a time: $PWD/A.MOD is opened, not $PWD/B.MOD" several.log
cd "$source_dir"

check "dpkg --root removes it" "${dpkg_root[@]}" -r orvane
check "nothing of it is left" test -z "$(find "$usr" -type f 2>/dev/null)"

if [[ $failures -eq 0 ]]; then
    echo "package: all checks passed ($(basename "$deb"))"
else
    echo "package: $failures checks failed"
fi
exit $((failures > 0))
