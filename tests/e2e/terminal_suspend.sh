# Stopping the game in the real terminal: Ctrl-Z gives the terminal back and the resume redraws whole;
# so does a stop from outside and a continue.
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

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

e2e_pass
