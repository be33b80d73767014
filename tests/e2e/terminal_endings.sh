# The real terminal's ends by signal: Ctrl-C (once, and twice while the terminal takes no output),
# Ctrl-\, SIGTERM, SIGHUP and a crash signal each end the game with its status and leave the terminal
# as it found it.
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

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

e2e_pass
