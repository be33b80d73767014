# Board files bounded where they are read, and a game that ends on a signal whatever it is doing, in
# a real terminal: a board whose press list runs to 64 MB is refused as damaged at once, before any of
# it is replayed; and a termination signal that comes while the game is busy away from its wait loop
# (a board listing held up by strace, each file's look-up delayed) ends it within a second, with the
# signal's status and the terminal restored.
# Cases: big_list listing_TERM listing_INT listing_HUP
source "$(dirname "$0")/lib.sh"
E2E_ARGS=("$@")
REAL_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# ---- A press list of 64 MB: refused before any replay ----
case_big_list() {
    e2e_init "${E2E_ARGS[@]}"
    {
        printf 'Big\r\n11'
        head -c $((64 << 20)) /dev/zero | tr '\0' A
        printf ' 100\r\n\r\n'
    } > "$E2E_WORK/big.brd"
    e2e_start_to_menu
    e2e_type 5
    e2e_wait_for "Please Enter the filename of the board you wish to load:"
    e2e_type big
    start=$(now_ms)
    e2e_keys Enter
    e2e_wait_for "big.brd cannot be played: its press list is longer than 1000 presses." 5
    took=$(($(now_ms) - start))
    [ "$took" -lt 1000 ] || e2e_fail "the damaged board took ${took} ms to be refused"
    echo "the 64 MB press list was refused in ${took} ms"
    e2e_wait_for "That is not a valid filename.  Try Again? (y/n)"
    e2e_type n
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
}

# ---- SIG during a listing strace holds up: the game ends within a second, with STATUS ----
listing_signal() {
    local sig=$1 status=$2 i
    if ! command -v strace > /dev/null; then
        e2e_missing "holding up a listing needs strace"
        return
    fi
    e2e_init "${E2E_ARGS[@]}"
    printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
    for ((k = 0; k < 60; k++)); do printf 'B%d\r\n11A 100\r\n\r\n' $k > "$E2E_WORK/b$k.brd"; done
    cat > "$E2E_META/traced" << END
#!/bin/sh
exec strace -o "$E2E_META/calls" -e trace=newfstatat -e inject=newfstatat:delay_exit=50000 "$REAL_BIN" "\$@"
END
    chmod 755 "$E2E_META/traced"
    E2E_BIN=$E2E_META/traced
    e2e_start_to_menu
    game=$(pgrep -P "$(e2e_pid)")
    [ -n "$game" ] || e2e_fail "no game under strace"
    e2e_type 5
    # The listing is under way once the look-up of a board file is seen (sixty of them, 50 ms each).
    for ((i = 0; i < 250; i++)); do
        grep -q 'b[0-9]*\.brd' "$E2E_META/calls" && break
        sleep 0.02
    done
    grep -q 'b[0-9]*\.brd' "$E2E_META/calls" || e2e_fail "the listing never began"
    e2e_screen_has "board file(s)" && e2e_fail "the listing was not held up"
    start=$(now_ms)
    kill -s "$sig" "$game"
    while kill -0 "$game" 2> /dev/null; do sleep 0.01; done
    took=$(($(now_ms) - start))
    e2e_wait_exit
    e2e_expect_status "$status"
    e2e_expect_restored
    [ "$took" -lt 1000 ] || e2e_fail "SIG$sig during the listing took ${took} ms to end the game"
    echo "SIG$sig during the listing ended the game in ${took} ms"
}
case_listing_TERM() { listing_signal TERM 143; }
case_listing_INT() { listing_signal INT 130; }
case_listing_HUP() { listing_signal HUP 129; }

e2e_cases "${3:-}"
