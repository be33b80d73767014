# The settings screen and the instructions viewer in a real terminal: raise the colour count and
# check quendar.cfg and the top-ten heading; page through the shipped rules.txt; show a rules.txt
# full of escape sequences without the terminal obeying them.
# Cases: choices instructions
source "$(dirname "$0")/lib.sh"
ARGS=("$@")

# The game in a fresh folder with the shipped rules.txt, at the main menu.
begin() {
    e2e_init "${ARGS[@]}"
    e2e_copy_rules
    e2e_start_to_menu
}

case_choices() {
    begin
    # ---- Settings: one colour to three, everything else accepted as it stands ----
    e2e_type 8
    e2e_wait_for "Press SPACE to change an option, press ENTER to accept."
    e2e_expect_row 1 "Press SPACE to change an option, press ENTER to accept."
    e2e_expect_row 3 "Colours (difficulty): 1"
    e2e_keys Space
    e2e_wait_for "Colours (difficulty): 2"
    e2e_keys Space
    e2e_wait_for "Colours (difficulty): 3"
    e2e_keys Enter
    e2e_wait_for '"ON" colour #1: █'
    e2e_keys Space  # colour 1: 9 -> 10, light green
    e2e_keys Enter
    e2e_wait_for '"ON" colour #2: █'
    e2e_keys Enter
    e2e_wait_for '"ON" colour #3: █'
    e2e_expect_row 9 '"ON" colour #3: █'
    e2e_keys Enter
    e2e_wait_for "Depth of starting level: 1"
    e2e_keys Enter
    e2e_wait_for "Number of extra moves allowed on each level: 8"
    e2e_keys Enter
    e2e_wait_for "Number of levels between extra lives: 5"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    want=$(printf '10\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n' | od -An -c)
    got=$(od -An -c "$E2E_WORK/quendar.cfg")
    [ "$got" = "$want" ] || e2e_fail "quendar.cfg holds:$got"

    # The new count is in force at once: the top ten is the three-colour table.
    e2e_type 7
    e2e_wait_for " 3-COLOUR MODE"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"

    # ---- A settings file that cannot be written: the screen says so and waits for ENTER ----
    chmod a-w "$E2E_WORK/quendar.cfg"
    e2e_type 8
    e2e_wait_for "Colours (difficulty): 3"
    e2e_keys Space  # back to one colour, then everything accepted
    e2e_wait_for "Colours (difficulty): 1"
    for setting in '"ON" colour #1: █' "Depth of starting level: 1" "Number of extra moves allowed on each level: 8" \
                   "Number of levels between extra lives: 5"; do
        e2e_keys Enter
        e2e_wait_for "$setting"
    done
    e2e_keys Enter
    e2e_wait_for "could not be saved"
    e2e_wait_for "Press ENTER to continue . . ."  # after the message's pause
    got=$(od -An -c "$E2E_WORK/quendar.cfg")
    [ "$got" = "$want" ] || e2e_fail "the unwritable quendar.cfg changed:$got"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_type 7  # the new count is in force for the run all the same
    e2e_wait_for " 1-COLOUR MODE"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    chmod u+w "$E2E_WORK/quendar.cfg"
    e2e_quit_from_menu
}

case_instructions() {
    begin
    # ---- The shipped instructions, page by page: the first on rows 1 to 20, the rest from row 3 ----
    e2e_type 6
    e2e_wait_for "How to play the game"
    e2e_expect_row 1 "                              DELUXE QUENDAR"
    e2e_expect_row 4 "THE GOAL"
    e2e_expect_text "Press ENTER to continue . . ."
    headings=("COLOURS AND DIFFICULTY" "THE MAIN MENU" "THE NORMAL GAME" "LIVES"
              "  Follow the hints and the board comes out.  Press another light instead and"
              "PLAYING A SAVED BOARD (menu choice 5)" "THE SETTINGS (menu choice 8)" "THE MOUSE"
              "THE OPTIONS, given on the command line (quendar --help lists them)"
              "STARTING WITH A BOARD, past the title screen" "BOARD CODES, TODAY'S BOARD AND PAR"
              "THE GAME'S FILES, all kept in the game's folder")
    for heading in "${headings[@]}"; do
        e2e_keys Enter
        e2e_wait_for "$heading"
        e2e_expect_row 1 ""
        e2e_expect_row 2 ""
        e2e_expect_row 3 "$heading"
        e2e_expect_row 21 ""
        e2e_expect_text "Press ENTER to continue . . ."
    done
    e2e_expect_row 12 "                                 there; else the copy installed with the game"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"

    # ---- A rules.txt of escape sequences and other control bytes: shown as glyphs, never obeyed ----
    printf 'top\x1b[2J\x1b[H\x1b[31mRED\x07\x1b]0;title\x07end\x00Z\r\nsecond line\r\n' > "$E2E_WORK/rules.txt"
    e2e_type 6
    e2e_wait_for "second line"
    e2e_expect_row 1 'top←[2J←[H←[31mRED•←]0;title•end Z'
    e2e_expect_row 2 "second line"
    [ "$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_title}')" != "title" ] ||
        e2e_fail "the terminal obeyed an escape sequence from rules.txt"
    e2e_expect_text "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"

    # ---- No rules.txt in the folder: the program in the build tree shows the source tree's ----
    rm "$E2E_WORK/rules.txt"
    e2e_type 6
    e2e_wait_for "How to play the game"
    e2e_expect_row 1 "$(head -n 1 "$E2E_SRC/rules.txt" | sed 's/[[:space:]]*$//')"
    e2e_screen_has "cannot be found" && e2e_fail "the source tree's instructions were not found"
    for ((page = 0; page < 20; page++)); do
        e2e_screen_has "Please enter a choice:" && break
        e2e_keys Enter
        sleep 0.2
    done
    e2e_wait_for "MAIN MENU"
    [ -e "$E2E_WORK/rules.txt" ] && e2e_fail "a copy of the instructions was left in the game's folder"
    e2e_quit_from_menu
}

e2e_cases "${3:-}"
