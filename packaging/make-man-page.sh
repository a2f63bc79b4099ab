#!/usr/bin/env bash
# Makes the manual page of one program from the program itself: help2man reads its --help
# and --version, the subcommands' --help become a COMMANDS section, and a file of ours adds
# what no --help says (files, environment). So the page never says other than the program.
# Usage: make-man-page.sh PROGRAM OUT.1.gz "WHAT IT IS" INCLUDE.h2m [SUBCOMMAND ...]
set -euo pipefail
program=$1 out=$2 name=$3 include=$4
shift 4
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Run by its bare name, so the usage lines name the program as the user types it.
export PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
bare="$(basename "$program")"
cp "$include" "$work/include.h2m"
if [[ $# -gt 0 ]]; then
    {
        echo "[COMMANDS]"
        for sub in "$@"; do
            echo ".SS \"$bare $sub\""
            echo ".nf"
            # roff: backslashes escaped, a line that starts with a dot or a quote kept as text.
            "$bare" "$sub" --help | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
            echo ".fi"
        done
    } >>"$work/include.h2m"
fi
# The page names the program itself with the version it gives (orvane-mod-play answers as the
# orvane-mod it stands in for).
version="$("$bare" --version | awk '{ print $NF; exit }')"
help2man --no-info --no-discard-stderr --section=1 --name="$name" --include="$work/include.h2m" \
    --version-string="$bare $version" --output="$work/page.1" "$bare"
gzip -9n -c "$work/page.1" >"$out.tmp"
mv "$out.tmp" "$out"
