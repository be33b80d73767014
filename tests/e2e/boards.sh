# The board designer and saved-board play in a real terminal: with two colours set, design the board
# "Cross" (A, 0, A), check its 20 bytes, play it to a first record of 6 moves by "Bob" and check the
# 38 bytes the in-place update leaves; a second play that is quit leaves the file as it was.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_start_to_menu

bytes() { od -An -c "$1"; }
expect_file() {
    local want got
    want=$(printf "$2" | od -An -c)
    got=$(bytes "$1")
    [ "$got" = "$want" ] || e2e_fail "$(basename "$1") holds:$got; expected:$want"
}

# ---- Two colours: the settings screen, one SPACE on the colour count, ENTER through the rest ----
e2e_type 8
e2e_wait_for "Colours (difficulty): 1"
e2e_keys Space
e2e_wait_for "Colours (difficulty): 2"
for _ in 1 2 3 4 5 6 7; do e2e_keys Enter; sleep 0.1; done
e2e_wait_for "MAIN MENU"

# ---- The normal designer ----
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_expect_text "0 board file(s)"
e2e_type "cross"
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_expect_text "----press '.' when done----"
e2e_expect_text "Depth:"
e2e_type "Cross"
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type "a0a"
e2e_wait_for "Depth: 3"
e2e_expect_text "LAST MOVE:  A"
e2e_type "."
e2e_wait_for "Writing to file . . . A 0 A"
e2e_wait_for "Press ENTER to continue . . ."
expect_file "$E2E_WORK/cross.brd" 'Cross\r\n12A[A 100\r\n\r\n'
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# ---- Saved-board play to a first record; the name typed in another case finds the file ----
e2e_load_board "CROSS" "Best Score: 100" "cross.brd"
e2e_expect_text "Cross"
e2e_expect_text "ACTIVE COLOURS: █ █"
e2e_expect_text "Moves Used: 0"
e2e_solve_board "aaaa00" "You have completed this test! . . ."
e2e_expect_text "Moves Used: 6"
e2e_expect_row 22 "What is more, you are now the greatest of all time!!!!"
e2e_name_champion "Bob"
expect_file "$E2E_WORK/cross.brd" 'Cross\r\n12A[A 6    Bob                 '
[ "$(stat -c %s "$E2E_WORK/cross.brd")" = 38 ] || e2e_fail "cross.brd is not 38 bytes"
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# ---- Played again and quit: the panel shows the record, the file is untouched ----
e2e_type 5
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type "nosuch"
e2e_keys Enter
e2e_wait_for "That is not a valid filename.  Try Again? (y/n)"
e2e_type "y"
e2e_wait_for "Please Enter the filename of the board you wish to load:"
e2e_type "cross"
e2e_keys Enter
e2e_wait_for "Best Score: 6"
e2e_expect_text "Champion: Bob"
e2e_type "b."
e2e_wait_for "This task was obviously beyond your abilities, train hard and . . ."
e2e_expect_text "LAST MOVE:  B"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
expect_file "$E2E_WORK/cross.brd" 'Cross\r\n12A[A 6    Bob                 '

e2e_quit_from_menu
e2e_pass
