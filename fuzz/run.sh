#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a while:
#   fuzz/run.sh [SECONDS] [TARGET...]     (default 20 seconds each, every target: keys settings
#                                          scores board viewer)
# Each target starts from its seed corpus in fuzz/corpus/<target> (copied, so the seeds in the tree
# stay small) and works in build-fuzz/work/<target>; an input that breaks an invariant is kept there
# as crash-* and the script fails. Exit status 0: every target ran its time with nothing found.
# Targets run side by side, as many at a time as there are cores (FUZZ_JOBS overrides).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(keys settings scores board viewer)
build=${FUZZ_BUILD:-$root/build-fuzz}

cmake -S "$root" -B "$build" -DQUENDAR_FUZZ=ON -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" > /dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_keys fuzz_settings fuzz_scores fuzz_board fuzz_viewer > /dev/null

jobs=${FUZZ_JOBS:-$(nproc)}
pids=()
for target in "${targets[@]}"; do
    work=$build/work/$target
    mkdir -p "$work/corpus"
    cp -n "$root/fuzz/corpus/$target/"* "$work/corpus/" 2> /dev/null || true
    rm -f "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*
    (
        cd "$work"
        # The game under test creates and removes its own temporary folders; keep them off the tree.
        ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
            "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/" corpus > "$work/log" 2>&1
    ) &
    pids+=($!)
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    work=$build/work/$target
    status=0
    wait "${pids[$i]}" || status=$?
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log" | grep -o '[0-9]*$' || echo '?')
    took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo '?')
    found=$(ls "$work" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    echo "fuzz $target: $runs executions in ${took:-$seconds} s, $found input(s) that broke it"
    if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
        failed=1
        echo "---- fuzz $target: end of its log ($work/log) ----"
        tail -n 40 "$work/log"
    fi
done
exit $failed
