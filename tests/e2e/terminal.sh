# The real terminal: the game starts, draws in its colours on black, takes keys as the terminal sends
# them, ends with its status and leaves the terminal as it found it. The other ways out, the stops and
# the window's size are in terminal_*.sh, which run side by side with this one.
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

# ---- The normal end: title, menu, farewell, ENTER, status 0 ----
e2e_init "$BIN" "$SRC"
e2e_start
e2e_wait_for "DELUXE QUENDAR"
e2e_wait_for "Press ENTER to continue . . ."
# The title in light red on an explicit black background; the blinking ENTER of the prompt.
e2e_screen_e | grep -q $'\e\\[91mDELUXE QUENDAR' || e2e_fail "title not in light red: $(e2e_screen_e | grep -F QUENDAR | cat -v)"
e2e_screen_e | grep -q $'\e\\[40m' || e2e_fail "no explicit black background"
e2e_screen_e | grep -q $'\e\\[5mENTER' || e2e_fail "ENTER does not blink: $(e2e_row 25 | cat -v)"
e2e_expect_row 9 "                           DELUXE QUENDAR"
[ "$(e2e_tmux display -p -t game '#{alternate_on}')" = 1 ] || e2e_fail "not on the alternate screen"
e2e_keys Space Escape Up F1  # the ENTER prompt takes none of these
sleep 0.3
e2e_expect_text "DELUXE QUENDAR"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_keys 9 x Escape Down
sleep 0.3
e2e_expect_text "MAIN MENU"
e2e_type 0
e2e_wait_for "Thank you for playing.  Have a pleasant existence."
e2e_keys Enter
e2e_wait_exit
e2e_expect_status 0
e2e_expect_restored

# ---- Keys as the terminal sends them, seen through the line editor ----
# File-name rules take letters and digits only: Up is 0 then 'H' (the 'H' taken), Left 0 then 'K',
# F1 0 then ';' (refused), and Escape, Tab and an accented letter are refused; DEL is backspace.
start_at_menu
e2e_type 3
e2e_wait_for "Please Enter the filename of your board:"
e2e_type a
e2e_keys Up F1 Escape Tab
e2e_type "é"
e2e_keys Left
e2e_type b
e2e_wait_for "aHKb"
e2e_keys BSpace
e2e_wait_gone "aHKb"
e2e_wait_for "aHK"
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
# A title takes anything: a lone Escape (after its short wait), a Tab and an accented letter are
# stored and shown as their CP437 pictures, never acted on by the terminal.
e2e_keys Escape
e2e_wait_for "←"
e2e_keys Tab
e2e_type "é"
e2e_wait_for "←○é"
# Keys split across reads, the rest arriving well within the Escape wait: Up (0 then 'H'), an accented
# letter, F12 (0 then 134, shown as its picture).
split_key() { e2e_tmux send-keys -t game -H $1; sleep 0.01; e2e_tmux send-keys -t game -H $2; }
split_key "1b 5b" "41"
split_key "c3" "a9"
split_key "1b 5b 32" "34 7e"
e2e_wait_for "←○éHéå"
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type a
e2e_wait_for "LAST MOVE:  A"
e2e_type .
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "MAIN MENU"
[ -e "$E2E_WORK/aHK.brd" ] || [ -e "$E2E_WORK/ahk.brd" ] || e2e_fail "no board file aHK.brd: $(ls "$E2E_WORK")"
e2e_quit_from_menu

e2e_pass
