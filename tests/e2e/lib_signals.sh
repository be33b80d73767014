# What the signal tests share (signals_*.sh): ending the game from outside while a file is about to be
# written. Each of SIGHUP, SIGTERM and Ctrl-C must leave the old files byte for byte, no temporary or
# partial file, the exit status of the signal, and the terminal restored. Each script takes one
# moment of the game; the three run side by side.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
E2E_ARGS_BIN=${1:-}
E2E_ARGS_SRC=${2:-}

# The signals and the exit status each gives: all three, or the one named by the third argument
# (each script's cases, which CTest runs as tests of their own).
SIGNAL_RUNS=()
for run in "HUP 129" "TERM 143" "INT 130"; do
    [ -z "${3:-}" ] || [ "$3" = "${run%% *}" ] && SIGNAL_RUNS+=("$run")
done
[ ${#SIGNAL_RUNS[@]} -gt 0 ] || { echo "usage: $0 <quendar-binary> <source-dir> [HUP|TERM|INT]" >&2; exit 2; }

# The files each run starts from: default settings, a table whose last entry any finished game beats,
# and a board "Cross".
fixtures() {
    printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
    : > "$E2E_WORK/highsco1.sav"
    local names=(Ann Bea Cid Dot Eve Fay Gus Hal Ida Jan) k
    for k in 0 1 2 3 4 5 6 7 8 9; do
        printf '%s\r\n%d\r\n%d\r\n' "${names[$k]}" $((10 - k)) $((k == 9 ? -1 : 90 - 10 * k)) >> "$E2E_WORK/highsco1.sav"
    done
    printf 'Cross\r\n11A[A 100\r\n\r\n' > "$E2E_WORK/cross.brd"
    mkdir -p "$E2E_META/before"
    cp -p "$E2E_WORK"/* "$E2E_META/before/"
}

# Sends the signal (INT as the Ctrl-C key, the way a player gives it) and checks what is left.
end_and_check() {
    local sig=$1 status=$2 f
    if [ "$sig" = INT ]; then e2e_keys C-c; else e2e_signal "$sig"; fi
    e2e_wait_exit
    e2e_expect_status "$status"
    e2e_expect_restored
    [ "$(ls -A "$E2E_WORK" | sort | tr '\n' ' ')" = "cross.brd highsco1.sav quendar.cfg " ] ||
        e2e_fail "after SIG$sig the folder holds: $(ls -A "$E2E_WORK" | tr '\n' ' ')"
    for f in cross.brd highsco1.sav quendar.cfg; do
        cmp -s "$E2E_META/before/$f" "$E2E_WORK/$f" || e2e_fail "SIG$sig changed $f: $(od -c "$E2E_WORK/$f")"
    done
}

# A fresh game on the fixtures, at the main menu.
begin() {
    e2e_init "$E2E_ARGS_BIN" "$E2E_ARGS_SRC"
    fixtures
    e2e_start_to_menu
}
