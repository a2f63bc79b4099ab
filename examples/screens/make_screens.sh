#!/usr/bin/env bash
# Makes the pictures of every screen into build/screens/ with orvane-replay (build first, with
# ./run.sh or ./test.sh). Nothing tracked is written; --docs copies them over docs/screens/.
set -euo pipefail
cd "$(dirname "$0")/../.."
replay="$PWD/build/tools/orvane-replay"
[[ -x "$replay" ]] || replay="$PWD/build-test/tools/orvane-replay"
mkdir -p build/screens/bank
for name in main_screen help play_screen sample_test; do
    "$replay" "examples/screens/$name.script" -- examples/demo.mod || echo "$name: exit code $?" >&2
done
# These two list the folder they run in.
(cd examples && "$replay" screens/file_selector.script -- demo.mod) || echo "file_selector: exit code $?" >&2
examples/make_demo_song.py --smp build/screens/bank
(cd build/screens/bank && "$replay" ../../../examples/screens/bank.script -- ../../../examples/demo.mod) ||
    echo "bank: exit code $?" >&2
ls build/screens/*.png
if [[ "${1:-}" == "--docs" ]]; then
    mkdir -p docs/screens
    cp build/screens/*.png docs/screens/
fi
