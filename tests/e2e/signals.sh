# Ending the game from outside while a file is about to be written: SIGHUP, SIGTERM and Ctrl-C while
# a name for the top-ten list is being typed, while a board is being designed, and while the
# champion's name for a saved board (whose file is open for its update) is being typed. Each leaves
# the old files byte for byte, no temporary or partial file, the exit status of the signal, and the
# terminal restored.
source "$(dirname "$0")/lib.sh"
E2E_ARGS_BIN=${1:-}
E2E_ARGS_SRC=${2:-}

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

begin() {
    e2e_init "$@"
    fixtures
    e2e_start_to_menu
}

for run in "HUP 129" "TERM 143" "INT 130"; do
    set -- "$E2E_ARGS_BIN" "$E2E_ARGS_SRC"
    read -r sig status <<< "$run"

    # ---- The top-ten entry: a game quit at once, the name half typed ----
    begin "$@"
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "Please enter your name, oh worthy one:" 10
    e2e_type "Ze"
    e2e_wait_for "oh worthy one: Ze"
    end_and_check "$sig" "$status"
    e2e_cleanup

    # ---- The designer: a new "cross" under way, three presses made ----
    begin "$@"
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type cross
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type New
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    e2e_type ab0
    e2e_wait_for "Depth: 3"
    end_and_check "$sig" "$status"
    e2e_cleanup

    # ---- Saved-board play: solved, the champion's name half typed, the file open for its update ----
    begin "$@"
    e2e_type 5
    e2e_wait_for "Please Enter the filename of the board you wish to load:"
    e2e_type cross
    e2e_keys Enter
    e2e_wait_for "Best Score: 100"
    e2e_type a0a
    e2e_wait_for "Please Enter your name, oh brave one:" 10
    e2e_type Bo
    e2e_wait_for "oh brave one: Bo"
    end_and_check "$sig" "$status"
    e2e_cleanup
done
e2e_pass
