# The terminals players run the game in: windows of 24 and 23 rows (blank rows left out, clicks
# mapped back), a window too short for a screen (the request, then on by itself), a larger window
# (the screen centred, clicks mapped, re-centred on a resize), GNU screen without bce or altscreen
# (black throughout, nothing left on the shell's screen), a locale that is not UTF-8, NO_COLOR, and
# a terminal without cursor control (refused before anything is sent, status 2).
# Cases: rows24 rows23 short wide screen lang_c no_color mono no_color_empty dumb elsewhere
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

# An SGR mouse click (press and release of the left button) on the window's cell (COL, ROW).
click() {
    local bytes
    bytes=$(printf '\e[<0;%d;%dM\e[<0;%d;%dm' "$1" "$2" "$1" "$2" | od -An -tx1)
    # shellcheck disable=SC2086
    e2e_tmux send-keys -t game -H $bytes
}

# A press on a normal game's first board may solve it by chance, and the next board's deal drops the
# keys typed meanwhile: true once that board is dealt and asks for a move, when a dropped key goes again.
next_board_waits() { e2e_screen_has "Level: 2" && e2e_screen_has "MOVE?" && ! e2e_screen_has "Success!"; }

# KEY typed on a normal game's board, then TEXT waited for (KEY again if the next board dropped it).
type_on_board() {
    local i again=
    e2e_type "$1"
    for ((i = 0; i < 300; i++)); do
        e2e_screen_has "$2" && return 0
        if [ -z "$again" ] && next_board_waits; then
            e2e_type "$1"
            again=1
        fi
        sleep 0.05
    done
    e2e_fail "timed out waiting for: $2"
}

# "." in a normal game (again if the next board dropped it), and a name for the top ten when a solved
# board earned a place in it; then "GAME OVER" and the ENTER prompt.
end_normal_game() {
    local i again=
    e2e_type .
    for ((i = 0; i < 300; i++)); do
        e2e_screen_has "GAME OVER" && break
        if e2e_screen_has "oh worthy one:"; then
            e2e_type Tess
            e2e_keys Enter
        fi
        if [ -z "$again" ] && next_board_waits; then
            e2e_type .
            again=1
        fi
        sleep 0.05
    done
    e2e_wait_for "GAME OVER"
}

# Menu choice 3, the normal designer, on a board file NAME: its board screen, with no scramble.
design() {
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type "$1"
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type "$1"
    e2e_keys Enter
    e2e_wait_for "MOVE?"
}

# The window's row N with trailing blanks removed.
row_of() { e2e_row "$1" | sed 's/[[:space:]]*$//'; }

# Every SGR parameter the game sent, one a line, from the pane's output recorded since record_output.
record_output() { e2e_tmux pipe-pane -o -t game "cat >> '$E2E_META/output'"; }
sent_sgr() { grep -ao $'\e\\[[0-9;]*m' "$E2E_META/output" | tr -d '\033[m' | tr ';' '\n' | sort -u; }

# ---- 80 x 24, as xterm opens: one blank row left out, every screen plays ----
case_rows24() {
    e2e_init "$BIN" "$SRC"
    e2e_start 80 24
    e2e_wait_for "Press ENTER to continue . . ."
    [ "$(row_of 24)" = "$(printf '%48s' '')Press ENTER to continue . . ." ] || e2e_fail "the ENTER prompt is not on the last row"
    e2e_expect_row 9 "                           DELUXE QUENDAR"
    click 60 24  # the prompt, on the window's last row: screen row 25
    e2e_wait_for "MAIN MENU"
    e2e_expect_row 23 "Please enter a choice:"
    e2e_expect_row 20 "0 - Quit to DOS"
    click 5 4  # "1 - Play a normal game"
    e2e_wait_for "MOVE?"
    e2e_expect_row 21 "MOVE?"  # screen row 22: row 21, blank on the board screen, is left out
    [[ $(row_of 24) == *"Lives: "* ]] || e2e_fail "the lives row is not on the last row: $(row_of 24)"
    click 26 7  # light A
    e2e_wait_for "LAST MOVE:  A"
    type_on_board b "LAST MOVE:  B"
    end_normal_game
    e2e_expect_row 21 "                                    GAME OVER"
    [[ $(row_of 24) == *"Press ENTER to continue . . ."* ]] || e2e_fail "no ENTER prompt at game over: $(row_of 24)"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_type 7
    e2e_wait_for "HIGH SCORES FOR"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_type 8
    e2e_wait_for "Press SPACE to change an option, press ENTER to accept."
    for ((i = 0; i < 7; i++)); do e2e_keys Enter; sleep 0.1; done
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# ---- 80 x 23, as inside tmux with its status line: two rows left out; saved boards and the designer ----
case_rows23() {
    e2e_init "$BIN" "$SRC"
    e2e_start 80 23
    e2e_wait_for "Press ENTER to continue . . ."
    [ "$(row_of 23)" = "$(printf '%48s' '')Press ENTER to continue . . ." ] || e2e_fail "the ENTER prompt is not on the last row"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_expect_row 22 "Please enter a choice:"
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type short
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type "Two rows short"
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    click 32 7  # light B
    e2e_wait_for "LAST MOVE:  B"
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_load_board short "Two rows short"
    e2e_solve_board b  # solved in one: a new champion, asked on the rows of the saved board's messages
    e2e_name_champion Tess
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_type 2  # practice: hints at the right
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_type 6
    e2e_wait_for "How to play the game"
    for ((page = 0; page < 20; page++)); do
        e2e_screen_has "Please enter a choice:" && break
        e2e_screen_has "needs a window" && e2e_fail "an instructions page did not fit 23 rows"
        e2e_keys Enter
        sleep 0.2
    done
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# ---- Too short for the board: the request, keys kept, and on by itself once the window grows ----
case_short() {
    e2e_init "$BIN" "$SRC"
    e2e_start 80 12
    e2e_wait_for "Press ENTER to continue . . ."  # the title needs four rows only
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"  # the menu eleven
    e2e_type 1
    e2e_wait_for "needs a window of 80 x 20 or more."  # the board screen's twenty rows
    e2e_type a  # kept for the board
    sleep 0.3
    e2e_resize 80 23
    e2e_wait_for "LAST MOVE:  A"
    end_normal_game
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    # The top ten's thirteen rows asked for at 80 x 12, and shown at 80 x 13.
    e2e_resize 80 12
    sleep 0.3
    e2e_type 7
    e2e_wait_for "needs a window of 80 x 13 or more."
    e2e_expect_text "This one is 80 x 12"
    e2e_resize 80 13
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_screen_has "needs a window" && e2e_fail "the top ten did not fit 13 rows"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# ---- 120 x 40: centred both ways, clicks mapped, re-centred on a resize ----
case_wide() {
    e2e_init "$BIN" "$SRC"
    e2e_start 120 40
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_expect_row 16 "$(printf '%47s' '')DELUXE QUENDAR"  # screen row 9, column 28: 7 rows and 20 columns in
    e2e_expect_row 32 "$(printf '%68s' '')Press ENTER to continue . . ."
    click 10 32  # beside the screen, on the prompt's row: nothing
    sleep 0.3
    e2e_expect_text "DELUXE QUENDAR"
    click 80 32
    e2e_wait_for "MAIN MENU"
    e2e_expect_row 8 "$(printf '%54s' '')MAIN MENU"
    click 30 15  # "3 - Board Generator - normal version", screen row 8
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type wide
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type Centred
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    click 46 14  # light A: screen (26, 7)
    e2e_wait_for "LAST MOVE:  A"
    click 26 7  # where A would be at the top left: a blank of the window
    sleep 0.3
    e2e_expect_text "LAST MOVE:  A"
    e2e_resize 100 30  # smaller: centred again, 10 columns and 2 rows in
    e2e_wait_for "$(printf '%32s' '')│ █A█"
    e2e_expect_row 9 "$(printf '%32s' '')│ █A█   █B█   █C█   █D█   █E█   █F█ │"
    click 42 9  # light B: screen (32, 7)
    e2e_wait_for "LAST MOVE:  B"
    e2e_wait_for "Depth: 2"
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# ---- GNU screen with bce and altscreen off: black throughout, the shell's screen left clean ----
case_screen() {
    if command -v screen > /dev/null; then
        e2e_init "$BIN" "$SRC"
        game=$E2E_BIN
        printf 'startup_message off\naltscreen off\ndefbce off\n' > "$E2E_META/screenrc"
        cat > "$E2E_META/under-screen.sh" <<SCREEN
#!/usr/bin/env bash
exec screen -q -c "$E2E_META/screenrc" bash --norc --noprofile
SCREEN
        chmod +x "$E2E_META/under-screen.sh"
        E2E_BIN=$E2E_META/under-screen.sh
        e2e_start 80 25
        sleep 0.5
        e2e_type "PS1='$ '; clear; case \$TERM in screen*) ;; *) echo NOT-SCREEN;; esac; \"$game\"; echo GAME-ENDED \$?"
        e2e_keys Enter
        e2e_wait_for "Press ENTER to continue . . ."
        e2e_keys Enter
        e2e_wait_for "Please enter a choice:"
        design screen
        e2e_type a
        e2e_wait_for "LAST MOVE:  A"
        # The outer terminal's cells, as screen drew them: no cell with the default background.
        e2e_screen_e | grep -q $'\e\\[40m' || e2e_fail "no black background under screen"
        e2e_screen_e | grep -q $'\e\\[49m\|\e\\[0m' && e2e_fail "cells of the default background under screen: $(e2e_screen_e | grep -n $'\e\\[49m\|\e\\[0m' | head -3 | cat -v)"
        e2e_keys C-z
        e2e_wait_for "Stopped"
        e2e_screen_has "LAST MOVE" && e2e_fail "the board stayed on the shell's screen after Ctrl-Z"
        e2e_type fg
        e2e_keys Enter
        e2e_wait_for "LAST MOVE:  A"
        e2e_type .
        e2e_wait_for "Press ENTER to continue . . ."
        e2e_keys Enter
        e2e_wait_for "Please enter a choice:"
        e2e_type 0
        e2e_wait_for "Thank you for playing."
        e2e_keys Enter
        e2e_wait_gone "Thank you"  # the screen cleared as the game ends
        e2e_wait_for "$ "
        e2e_type 'echo FG-ENDED $?'  # fg's status is the game's
        e2e_keys Enter
        e2e_wait_for "FG-ENDED 0"
        e2e_screen_has "NOT-SCREEN" && e2e_fail "TERM is not screen's inside screen"
        e2e_type exit
        e2e_keys Enter
        e2e_wait_exit
    else
        e2e_missing "GNU screen is not installed"
    fi
}

# ---- LANG=C: one byte a cell, the frame in DEC line drawing, every field in its column ----
case_lang_c() {
    e2e_init "$BIN" "$SRC"
    E2E_GAME_LIMITS="export LANG=C LC_ALL=C" e2e_start
    record_output
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    design narrow
    e2e_type a
    e2e_wait_for "LAST MOVE:  A"
    e2e_expect_row 5 "                      lqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqk"
    e2e_expect_row 7 "                      x #A#   #B#   #C#   #D#   #E#   #F# x"
    e2e_expect_row 19 "                      mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj     LAST MOVE:  A"
    e2e_screen_e | sed -n 5p | grep -q $'\x0e' || e2e_fail "the frame is not in the line-drawing set"
    LC_ALL=C grep -q $'[\x80-\xff]' "$E2E_META/output" && e2e_fail "bytes outside ASCII were sent"
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# The game with no colour at all, as SETTING (a shell command before it starts) makes it: the lights
# told by their patterns, blinking and the cursor as ever, and no colour sent.
plays_without_colour() {
    e2e_init "$BIN" "$SRC"
    E2E_GAME_LIMITS=$1 e2e_start
    record_output
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_screen_e | grep -q $'\e\\[5mENTER' || e2e_fail "ENTER does not blink: $(e2e_row 25 | cat -v)"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    [ "$(e2e_tmux display -p -t game '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "1 23 23" ] ||
        e2e_fail "the menu's cursor: $(e2e_tmux display -p -t game '#{cursor_flag} #{cursor_x} #{cursor_y}')"
    design plain
    e2e_type a
    e2e_wait_for "LAST MOVE:  A"
    e2e_expect_row 7 "                      │ █A█   █B█   ░C░   ░D░   ░E░   ░F░ │"
    e2e_expect_row 9 "                      │ █G█   ░H░   ░I░   ░J░   ░K░   ░L░ │"
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
    sgr=$(sent_sgr | tr '\n' ' ')
    [ "$sgr" = "0 25 5 " ] || e2e_fail "with '$1' the game sent SGR parameters: $sgr"
}

# ---- NO_COLOR=1: no colour sequence at all, the patterns drawn, blink and cursor as before ----
case_no_color() { plays_without_colour "export NO_COLOR=1"; }

# ---- A terminal of fewer than 8 colours (its terminfo entry): as with NO_COLOR ----
case_mono() { plays_without_colour "export TERM=xterm-mono"; }

# ---- NO_COLOR set but empty: colours as ever ----
case_no_color_empty() {
    e2e_init "$BIN" "$SRC"
    E2E_GAME_LIMITS="export NO_COLOR=" e2e_start
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_screen_e | grep -q $'\e\\[91mDELUXE QUENDAR' || e2e_fail "no colour with an empty NO_COLOR"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
}

# ---- TERM=dumb, empty or unset: the message alone (with the way to play in lines), status 2, the
# terminal untouched ----
case_dumb() {
    for setting in "export TERM=dumb" "export TERM=" "unset TERM"; do
        e2e_init "$BIN" "$SRC"
        E2E_GAME_LIMITS=$setting e2e_start
        e2e_wait_exit
        e2e_expect_status 2
        e2e_expect_restored
        # One line, which the 80 columns wrap.
        e2e_expect_row 1 "quendar: this game needs a terminal with cursor control (TERM unset or dumb). Tr"
        e2e_expect_row 2 "y 'quendar --accessible' to play in lines."
        e2e_expect_row 3 "$E2E_END_MARK"
        [ "$(e2e_tmux display -p -t game '#{alternate_on} #{cursor_flag} #{cursor_x} #{cursor_y}')" = "0 1 0 3" ] ||
            e2e_fail "the terminal was written to with $setting"
        e2e_expect_workdir_empty
        e2e_cleanup
    done
}

# ---- A copy of the program outside the build tree, with no rules.txt anywhere: the message ----
case_elsewhere() {
    e2e_init "$BIN" "$SRC"
    mkdir "$E2E_META/elsewhere"
    cp "$BIN" "$E2E_META/elsewhere/quendar"
    E2E_BIN=$E2E_META/elsewhere/quendar
    e2e_start_to_menu
    if [ -e /usr/local/share/quendar/rules.txt ] || [ -e /usr/share/quendar/rules.txt ]; then
        e2e_missing "an installed rules.txt on this machine"
    else
        e2e_type 6
        e2e_wait_for "The instructions file cannot be found.  Check installation."
        e2e_expect_row 22 "The instructions file cannot be found.  Check installation."
        e2e_keys Enter
        e2e_wait_for "Please enter a choice:"
    fi
    e2e_quit_from_menu
}

e2e_cases "${3:-}"
