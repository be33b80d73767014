# A practice game in a real terminal with the default settings: play two levels by the hint read
# from the screen (with one stray press on the second, which the hint then asks back), then leave
# with "." to the game-over screen and the menu.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The hint: the character at column 69 of row 8, behind "Hint: " (columns 62 to 67) and a blank.
hint() {
    local line after
    line=$(e2e_row 8)
    case $line in *"Hint: "*) ;; *) e2e_fail "no hint label on row 8" ;; esac
    after=${line#*"Hint: "}
    printf '%s' "${after:1:1}"
}

# Presses the hinted cell until the level moves on; the count must fall by one with every press.
follow_hints() {
    local level=$1 count=$2 cell
    while :; do
        cell=$(hint)
        [ -n "$cell" ] && [ "$cell" != " " ] || e2e_fail "the hint ran out at count $count"
        e2e_type "$cell"
        count=$((count - 1))
        if [ "$count" -eq 0 ]; then break; fi
        # The board may come out solved before the stack is empty.
        for ((i = 0; i < 100; i++)); do
            e2e_screen | grep -qF "Remaining Moves: $count" && break
            e2e_screen | grep -qF "Success!" && return 0
            sleep 0.05
        done
        e2e_screen | grep -qF "Success!" && return 0
        e2e_expect_text "Remaining Moves: $count"
        e2e_expect_text "LAST MOVE:  $cell"
        e2e_expect_text "Level: $level"
    done
}

e2e_start_to_menu
e2e_type 2

# Level 1: one press deep; the hint names it and the panel shows no score and no lives.
e2e_wait_for "MOVE?"
e2e_expect_text "Level: 1"
e2e_expect_text "Remaining Moves: 1"
e2e_expect_text "----press '.' to exit----"
e2e_screen | grep -qF "Score:" && e2e_fail "the practice panel shows a score"
e2e_screen | grep -qF "Lives:" && e2e_fail "the practice panel shows lives"
follow_hints 1 1
e2e_wait_for "Success!  We will proceed to greater challenges . . ."
e2e_expect_row 22 "Success!  We will proceed to greater challenges . . ."

# Level 2: a stray press of a cell that is not the hint goes on top of the stack and becomes the
# hint; then the hints lead back to solved.
e2e_wait_for "Level: 2" 5
e2e_wait_for "MOVE?"
e2e_expect_text "Remaining Moves: 2"
first=$(hint)
stray=A
[ "$first" = A ] && stray=B
e2e_type "$(printf '%s' "$stray" | tr 'A-Z' 'a-z')"
e2e_wait_for "Remaining Moves: 3"
e2e_expect_text "LAST MOVE:  $stray"
[ "$(hint)" = "$stray" ] || e2e_fail "the hint is '$(hint)', expected the stray press $stray"
follow_hints 2 3
e2e_wait_for "Success!  We will proceed to greater challenges . . ."

# Level 3: "." ends the game on the redrawn board with the GAME OVER line and the ENTER prompt.
e2e_wait_for "Level: 3" 5
e2e_wait_for "MOVE?"
e2e_expect_text "Remaining Moves: 3"
e2e_type .
e2e_wait_for "GAME OVER"
e2e_expect_row 22 "                                    GAME OVER"
e2e_expect_text "Press ENTER to continue . . ."
e2e_expect_text "Level: 3"
e2e_expect_text "Hint: "
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_type 0
e2e_wait_for "Thank you for playing.  Have a pleasant existence."
e2e_keys Enter
e2e_wait_exit 5
e2e_expect_status 0
e2e_expect_restored
e2e_pass
