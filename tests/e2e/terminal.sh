# The real terminal: the game starts, draws in its colours on black, takes keys, ends with its status
# and leaves the terminal as it found it, by the farewell screen, Ctrl-C, Ctrl-\, SIGTERM, SIGHUP
# and a crash signal; Ctrl-Z gives the terminal back and the resume redraws whole; a window too
# small shows the request and keeps the keys typed meanwhile; without a terminal it refuses to start
# and touches nothing.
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

# ---- Ctrl-C: status 130 ----
start_at_menu
e2e_keys C-c
e2e_wait_exit
e2e_expect_status 130
e2e_expect_restored

# ---- A second Ctrl-C while the terminal takes no output (stopped as by XOFF): the restore under
# way is done again in full, not cut short, once output flows within the restore's half second ----
start_at_menu
e2e_output_flow off
e2e_signal INT
sleep 0.1
e2e_signal INT
sleep 0.1
e2e_output_flow on
e2e_wait_exit
e2e_expect_status 130
e2e_expect_restored

# ---- Ctrl-\ (SIGQUIT): status 131 ----
start_at_menu
e2e_keys 'C-\'
e2e_wait_exit
e2e_expect_status 131
e2e_expect_restored

# ---- SIGTERM from outside: status 143 ----
start_at_menu
e2e_signal TERM
e2e_wait_exit
e2e_expect_status 143
e2e_expect_restored

# ---- SIGHUP: status 129 ----
start_at_menu
e2e_signal HUP
e2e_wait_exit
e2e_expect_status 129
e2e_expect_restored

# ---- A crash signal: restored, then the signal ends the game as it would have (128 + 4) ----
start_at_menu
e2e_signal ILL
e2e_wait_exit
e2e_expect_status 132
e2e_expect_restored

# ---- Signals the game has no use for: SIGPIPE is ignored (a write to a closed pipe fails instead);
# the others whose default would end the game without restoring end it as SIGTERM does ----
start_at_menu
e2e_signal PIPE
sleep 0.3
e2e_running || e2e_fail "SIGPIPE ended the game"
e2e_type 7
e2e_wait_for "1-COLOUR MODE"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
for sig in USR1 ALRM XCPU; do
    e2e_signal "$sig"
    e2e_wait_exit
    e2e_expect_status $((128 + $(kill -l "$sig")))
    e2e_expect_restored
    [ "$sig" = XCPU ] || start_at_menu
done

# ---- A file-size limit: writing past it fails like a full disk instead of ending the game ----
e2e_cleanup
e2e_init "$BIN" "$SRC"
E2E_GAME_LIMITS="ulimit -f 0" e2e_start
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "Please enter a choice:"
e2e_quit_from_menu

# ---- Ctrl-Z: the terminal restored while stopped, the screen redrawn whole on resume ----
start_at_menu
e2e_keys C-z
e2e_wait_stopped
e2e_expect_restored_while_stopped
e2e_resume
e2e_wait_for "MAIN MENU"
e2e_wait_for "Please enter a choice:"
e2e_expect_text "8 - Change game settings"
[ "$(e2e_tmux display -p -t game '#{alternate_on}')" = 1 ] || e2e_fail "not back on the alternate screen"
e2e_expect_mouse on "after the resume"
e2e_quit_from_menu

# ---- Stopped from outside and continued: modes set again, the screen redrawn whole ----
start_at_menu
e2e_signal STOP
e2e_wait_stopped
stty -F "$(e2e_tmux display -p -t game '#{pane_tty}')" sane  # as a shell would leave the terminal
e2e_tmux send-keys -t game -R \; clear-history  # forget what is on the pane
e2e_resume
e2e_wait_for "MAIN MENU"
e2e_type 7  # one key, no ENTER: taken at once only in the game's own modes
e2e_wait_for "1-COLOUR MODE"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_type 0
e2e_wait_for "Thank you for playing."
e2e_keys Enter
e2e_wait_exit
e2e_expect_status 0
# The runner puts back the modes it had when it continued the game (the ones set above), so only
# the screen and the cursor are the game's to restore here.
e2e_wait_for "@@E2E-END@@"
e2e_expect_screen_back "after a stop from outside"

# ---- A window one column short: the request, keys kept meanwhile, a whole redraw when it fits ----
e2e_cleanup
e2e_init "$BIN" "$SRC"
e2e_start 79 25
e2e_wait_for "needs a window of 80 x 25 or more."
e2e_expect_text "This one is 79 x 25"
e2e_keys Enter  # typed while the request shows: kept for the title's ENTER prompt
sleep 0.3
e2e_expect_text "This one is 79 x 25"
e2e_resize 40 10  # smaller still: a shorter request that fits
e2e_wait_for "have 40 x 10."
e2e_expect_row 1 "Window too small:"
e2e_expect_row 2 "need 80 x 25,"
e2e_resize 12 3
e2e_wait_for "need 80x25"
e2e_expect_text "have 12x3"
e2e_resize 80 25
e2e_wait_for "MAIN MENU"
e2e_expect_text "0 - Quit to DOS"
e2e_resize 100 30  # larger is fine: the screen stands in the middle
e2e_wait_for "$(printf '%10s' '')1 - Play a normal game"
e2e_expect_row 3 "$(printf '%44s' '')MAIN MENU"
e2e_quit_from_menu

# ---- No terminal: one line on stderr, status 2, nothing created ----
e2e_cleanup
e2e_init "$BIN" "$SRC"
(cd "$E2E_WORK" && "$E2E_BIN" < /dev/null > "$E2E_META/out" 2> "$E2E_META/err")
status=$?
[ "$status" = 2 ] || e2e_fail "status $status without a terminal, expected 2"
[ "$(wc -l < "$E2E_META/err")" = 1 ] || e2e_fail "stderr is not one line: $(cat "$E2E_META/err")"
grep -q "needs a terminal" "$E2E_META/err" || e2e_fail "stderr does not say it needs a terminal: $(cat "$E2E_META/err")"
[ ! -s "$E2E_META/out" ] || e2e_fail "wrote to standard output without a terminal"
e2e_expect_workdir_empty
# Input from a terminal but output to a file: refused the same way.
e2e_tmux -f /dev/null new-session -d -s redirect -x 80 -y 25 \
    "cd '$E2E_WORK' && '$E2E_BIN' > '$E2E_META/out2' 2> '$E2E_META/err2'; echo \$? > '$E2E_META/status2'; sleep 100000"
for ((i = 0; i < 100; i++)); do
    [ -s "$E2E_META/status2" ] && break
    sleep 0.05
done
[ "$(cat "$E2E_META/status2" 2> /dev/null)" = 2 ] || e2e_fail "output to a file: status $(cat "$E2E_META/status2" 2> /dev/null), expected 2"
grep -q "needs a terminal" "$E2E_META/err2" || e2e_fail "output to a file: no message"
[ ! -s "$E2E_META/out2" ] || e2e_fail "output to a file: the game wrote to it"
e2e_expect_workdir_empty

e2e_pass
