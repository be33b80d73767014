#!/usr/bin/env bash
# Writes the golden screens (tests/golden/*.txt) again from the game as it now draws them, after a
# change to a screen that is meant: builds the unit suite and runs every test that compares with a
# golden file, each writing its file instead; and the line mode's golden transcripts
# (tests/e2e/lines/*.txt) from its end-to-end cases. Review the difference (git diff tests/golden
# tests/e2e/lines) before committing it.
#   tools/regen-golden.sh [BUILD]     (BUILD: the build folder, by default build/ of this tree)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DBUILD_TESTING=ON > /dev/null
cmake --build "$build" -j 8 --target quendar_tests quendar
QUENDAR_REGENERATE_GOLDEN=1 "$build/quendar_tests" --gtest_brief=1
for flow in practice normal boards; do
  QUENDAR_REGENERATE_GOLDEN=1 bash "$root/tests/e2e/line_mode.sh" "$build/quendar" "$root" "$flow"
done
git -C "$root" status --short -- tests/golden tests/e2e/lines
