# The mouse in the terminal: the game switches the terminal's mouse reports on (SGR form) while it
# runs, and a click means what the screen shows under it: the ENTER prompt is ENTER, a menu line its
# choice, a light the press of that light, the board's "press '.'" line the '.' that leaves it; any
# other click, a release or another button means nothing, and keys go on working as before. Ctrl-Z switches the reports off until the game resumes,
# and the end of the game leaves them off (every other way out is checked by e2e_expect_restored).
# The reports are written into the pane's input as a terminal sends them, and once through tmux
# itself: a client attached from a terminal of its own (script's), whose click tmux hands on to the
# game only in the mode the game asked for.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# An SGR mouse report: press (M) or release (m) of button BUTTON on the cell (COL, ROW).
report() {
    local button=$1 col=$2 row=$3 end=${4:-M}
    # shellcheck disable=SC2046
    e2e_tmux send-keys -t game -H $(printf '\e[<%d;%d;%d%s' "$button" "$col" "$row" "$end" | od -An -tx1)
}
click() { report 0 "$1" "$2" M; report 0 "$1" "$2" m; }

e2e_start
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_mouse on "while the game runs"
click 5 2  # a blank part of the title screen
sleep 0.3
e2e_expect_text "Press ENTER to continue . . ."
click 60 25  # on the prompt's words
e2e_wait_for "MAIN MENU"
e2e_wait_for "Please enter a choice:"

click 10 8  # "3 - Board Generator - normal version"
e2e_wait_for "Please Enter the filename of your board:"
e2e_type mouse
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_type Clicks
e2e_keys Enter
e2e_wait_for "MOVE?"

# The grid's lights are three cells wide: A at columns 25-27 of row 7, B at 31-33, C at 37-39.
click 26 7
e2e_wait_for "LAST MOVE:  A"
report 2 32 7     # the third button on B
report 0 32 7 m   # a release alone on B
report 64 32 7    # the wheel over B
report 0 29 7     # the gap between A and B
sleep 0.3
e2e_expect_text "LAST MOVE:  A"
e2e_expect_text "Depth: 1"
report 0 39 7  # a press alone is a click: C's right edge
e2e_wait_for "LAST MOVE:  C"
e2e_type b  # keys as before
e2e_wait_for "LAST MOVE:  B"
e2e_wait_for "Depth: 3"

# Ctrl-Z: the reports off while the game is stopped, on again once it resumes.
e2e_keys C-z
e2e_wait_stopped
e2e_expect_restored_while_stopped
e2e_resume
e2e_wait_for "MOVE?"
e2e_expect_mouse on "after the resume"
click 26 9  # G, the first light of the second row
e2e_wait_for "LAST MOVE:  G"
e2e_wait_for "Depth: 4"

# A click in a terminal that shows the game through a tmux client: H, second in the second row.
mkfifo "$E2E_META/client.in"
e2e_tmux set -g mouse on
TERM=xterm-256color script -qfc "stty rows 25 cols 80; exec tmux -L '$E2E_SOCK' attach -t game" /dev/null \
    < "$E2E_META/client.in" > "$E2E_META/client.out" 2>&1 &
exec 7> "$E2E_META/client.in"
for ((i = 0; i < 100; i++)); do
    [ -n "$(e2e_tmux list-clients)" ] && grep -q $'\e\\[?1006h' "$E2E_META/client.out" && break
    sleep 0.05
done
[ -n "$(e2e_tmux list-clients)" ] || e2e_fail "no tmux client attached: $(cat -v "$E2E_META/client.out")"
printf '\e[<0;32;9M\e[<0;32;9m' >&7
e2e_wait_for "LAST MOVE:  H"
e2e_wait_for "Depth: 5"
exec 7>&-
e2e_tmux detach-client -s game > /dev/null 2>&1 || true
e2e_tmux set -g mouse off

click 12 3  # "----press '.' when done----"
e2e_wait_for "Press ENTER to continue . . ."
click 60 25
e2e_wait_for "Please enter a choice:"
click 1 20  # "0 - Quit to DOS"
e2e_wait_for "Thank you for playing."
e2e_keys Enter
e2e_wait_exit
e2e_expect_status 1
e2e_expect_restored
[ -e "$E2E_WORK/mouse.brd" ] || e2e_fail "the board was not saved: $(ls "$E2E_WORK")"
e2e_pass
