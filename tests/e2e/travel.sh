# Boards that travel, on the real program: --code prints a board file's code, and names a missing or
# damaged file with status 2; a damaged --board code is refused before anything is drawn; --board
# plays the code's board past the title, in the file of the folder that holds it, with its record,
# and leads to the main menu; a read-only FILE.brd from another folder plays and says its record was not saved;
# --daily on a fixed date (faketime) deals the day's board of the table, keeps d261225.brd, and
# prints the result line on the terminal once the game has given it back.
# Cases: code_board read_only daily daily_piped
source "$(dirname "$0")/lib.sh"

# A starter for the game with these words before its own (say "faketime 2026-12-25" and options).
starter() {
    local path=$E2E_META/start
    printf '#!/bin/sh\nexec %s\n' "$*" > "$path"
    chmod +x "$path"
    E2E_BIN=$path
}

expect_same() { [ "$1" = "$2" ] || e2e_fail "$3: got '$1', expected '$2'"; }

BIN=$1
SRC=$2
CROSS='Cross\r\n12A[A 100\r\n\r\n'
CODE=IqG5N7m5hgNAKnAMg

# ---- --code and a refused --board: no terminal, nothing drawn; then --board in the same folder ----
case_code_board() {
    e2e_init "$BIN" "$SRC"
    printf "$CROSS" > "$E2E_WORK/cross.brd"
    out=$(cd "$E2E_WORK" && "$E2E_BIN" --code cross.brd)
    expect_same "$?" 0 "--code's status"
    expect_same "$out" "$CODE" "--code's line"
    # The board the web page's designer makes of "Trip" (A, B with one colour) has this code there too.
    printf 'Trip\r\n11AB 100\r\n\r\n' > "$E2E_WORK/trip.brd"
    expect_same "$(cd "$E2E_WORK" && "$E2E_BIN" --code trip.brd)" Aio5NLgEAC4xvA "--code of Trip"
    rm "$E2E_WORK/trip.brd"
    out=$(cd "$E2E_WORK" && "$E2E_BIN" --code missing.brd 2>&1 > /dev/null)
    expect_same "$?" 2 "--code on a missing file: status"
    expect_same "$out" "quendar: 'missing.brd' is no board file: it does not exist or cannot be read." "--code's complaint"
    printf 'Cross\r\n19A 100\r\n\r\n' > "$E2E_WORK/bad.brd"
    out=$(cd "$E2E_WORK" && "$E2E_BIN" --code bad.brd 2>&1 > /dev/null)
    expect_same "$?" 2 "--code on a damaged file: status"
    expect_same "$out" "quendar: 'bad.brd' is no board file: its colour digit is not 1, 2 or 3." "--code's complaint"
    out=$(cd "$E2E_WORK" && "$E2E_BIN" --board "${CODE%?}x" 2>&1 < /dev/null)
    expect_same "$?" 2 "a damaged --board code: status"
    expect_same "$out" "quendar: --board: the code is damaged, altered or incomplete: its check does not match
Try 'quendar --help'." "a damaged code's complaint"
    out=$(cd "$E2E_WORK" && "$E2E_BIN" bad.brd 2>&1 < /dev/null)
    expect_same "$?" 2 "a damaged FILE.brd: status"
    expect_same "$out" "quendar: 'bad.brd' cannot be played: its colour digit is not 1, 2 or 3." "a damaged file's complaint"
    rm "$E2E_WORK/bad.brd"

    # ---- --board: past the title to the board, its record kept, then the menu. The folder holds the
    # same board already, as cross.brd: that file is played and takes the record. ----
    starter "$E2E_BIN" -s --board "$CODE"
    e2e_start
    e2e_wait_for "Best Score: 100"
    e2e_expect_row 1 "                   Cross                         ACTIVE COLOURS: █ █"
    e2e_solve_board "a00"
    e2e_name_champion "Bob"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    got=$(od -An -c "$E2E_WORK/cross.brd")
    want=$(printf 'Cross\r\n12A[A 3    Bob                 ' | od -An -c)
    [ "$got" = "$want" ] || e2e_fail "cross.brd holds:$got; expected:$want"
    expect_same "$(ls "$E2E_WORK" | tr '\n' ' ')" "cross.brd quendar.cfg " "the game's folder"
    e2e_quit_from_menu
}

# ---- A read-only board file in another folder ----
case_read_only() {
    e2e_init "$BIN" "$SRC"
    mkdir "$E2E_META/shared"
    printf "$CROSS" > "$E2E_META/shared/ro.brd"
    chmod 0444 "$E2E_META/shared/ro.brd"
    starter "$E2E_BIN" -s "$E2E_META/shared/ro.brd"
    e2e_start
    e2e_wait_for "Best Score: 100"
    e2e_solve_board "a00"
    e2e_name_champion "Bob" "Your record could NOT be saved: ro.brd could not be written."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    got=$(od -An -c "$E2E_META/shared/ro.brd")
    want=$(printf "$CROSS" | od -An -c)
    [ "$got" = "$want" ] || e2e_fail "the read-only file changed:$got"
    e2e_quit_from_menu
    [ -z "$(ls -A "$E2E_WORK" | grep -v '^quendar.cfg$')" ] || e2e_fail "files left in the game's folder: $(ls "$E2E_WORK")"
}

# ---- --daily on 25 December 2026, one colour: the table's board ----
case_daily() {
    if command -v faketime > /dev/null; then
        e2e_init "$BIN" "$SRC"
        # faketime comes in as a preloaded library, ahead of a sanitizer build's runtime, which must be
        # told that this is meant.
        asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
        starter env "ASAN_OPTIONS=$asan" faketime "'2026-12-25 12:00:00'" "$E2E_BIN" -s --daily
        e2e_start
        e2e_wait_for "Board of the day 2026-12-25"
        e2e_expect_text "Par: 8"
        e2e_solve_board "cl1ptoxz"  # CL\PTOXZ of the table: each light once
        e2e_expect_text "Moves Used: 8"
        e2e_name_champion "Me"
        e2e_keys Enter
        e2e_wait_for "MAIN MENU"
        [ -f "$E2E_WORK/d261225.brd" ] || e2e_fail "no d261225.brd in the game's folder"
        e2e_quit_from_menu
        e2e_wait_for "DELUXE QUENDAR 2026-12-25, 1 colour: 8 presses, par 8"
    else
        e2e_missing "faketime is needed to fix the date of --daily"
    fi
}

# ---- --daily with standard output to a file: played on the terminal, the lines in the file; the
# statistics again from --stats; a later or malformed date refused ----
case_daily_piped() {
    if command -v faketime > /dev/null; then
        e2e_init "$BIN" "$SRC"
        asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
        local game=$E2E_BIN
        starter env "ASAN_OPTIONS=$asan" faketime "'2026-12-25 12:00:00'" "$game" -s --daily "> '$E2E_META/out'"
        e2e_start
        e2e_wait_for "Board of the day 2026-12-25"
        e2e_expect_text "Par: 8"
        e2e_solve_board "cl1ptoxz"
        e2e_name_champion "Me"
        e2e_keys Enter
        e2e_wait_for "MAIN MENU"
        e2e_quit_from_menu
        e2e_screen_has "DELUXE QUENDAR 2026-12-25" && e2e_fail "the result line went to the terminal"
        local lines="DELUXE QUENDAR 2026-12-25, 1 colour: 8 presses, par 8
Played 1, solved 1, at par 1. Streak 1, longest 1.
Presses over par: at par 1, +1 0, +2 0, +3 or more 0."
        expect_same "$(cat "$E2E_META/out")" "$lines" "the lines in the file"
        out=$(cd "$E2E_WORK" && ASAN_OPTIONS=$asan faketime '2026-12-26 12:00:00' "$game" --stats < /dev/null)
        expect_same "$?" 0 "--stats' status"
        expect_same "$out" "1 colour:
Played 1, solved 1, at par 1. Streak 1, longest 1.
Presses over par: at par 1, +1 0, +2 0, +3 or more 0." "--stats the next day"
        for day in 2026-12-26 2026-02-30 26-12-01 1999-12-31; do
            out=$(cd "$E2E_WORK" && ASAN_OPTIONS=$asan faketime '2026-12-25 12:00:00' "$game" --daily "$day" 2>&1 < /dev/null)
            expect_same "$?" 2 "--daily $day: status"
            case "$out" in
            "quendar: --daily: '$day' is "*) ;;
            *) e2e_fail "--daily $day: $out" ;;
            esac
        done
    else
        e2e_missing "faketime is needed to fix the date of --daily"
    fi
}

e2e_cases "${3:-}"
