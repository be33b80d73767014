# Signals the game has no use for, in the real terminal: SIGPIPE is ignored, the others whose default
# would end the game without restoring end it as SIGTERM does, and a file-size limit makes a write
# fail like a full disk instead of ending the game.
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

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

e2e_pass
