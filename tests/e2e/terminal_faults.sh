# The terminal when things go wrong around the game: no file descriptor left at start-up (the real
# cause is told, with status 2, and nothing is changed), and a terminal that stops reading the game's
# output (a termination signal still ends the game within a second, putting back what it can).
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

# ---- No file descriptor left for the game's own: the real cause, status 2, nothing changed ----
e2e_init "$BIN" "$SRC"
E2E_GAME_LIMITS="ulimit -n 4" e2e_start 160 25  # wide enough for the message on one row
e2e_wait_exit
e2e_expect_status 2
e2e_wait_for "quendar: the terminal cannot be set up: no pipe for its signals could be made: Too many open files"
e2e_screen_has "needs a terminal" && e2e_fail "the cause given is a missing terminal"
e2e_expect_restored
e2e_expect_workdir_empty

# ---- A terminal that has stopped reading while the game draws: a termination signal still ends
# the game within a second, with the terminal's settings put back (the bytes it does not take are
# given up) ----
for run in "TERM 143" "HUP 129" "INT 130"; do
    read -r sig status <<< "$run"
    start_at_menu
    e2e_output_flow off
    e2e_type 7  # the settings screen, drawn into a terminal that takes nothing
    sleep 0.3
    e2e_running || e2e_fail "the game ended before SIG$sig"
    sent=$(date +%s%N)
    e2e_signal "$sig"
    e2e_wait_exit 3
    took=$((($(date +%s%N) - sent) / 1000000))
    e2e_output_flow on
    [ "$took" -lt 1000 ] || e2e_fail "SIG$sig took $took ms to end the game while its output was blocked"
    e2e_expect_status "$status"
    cmp -s "$E2E_META/stty.before" "$E2E_META/stty.after" ||
        e2e_fail "after SIG$sig the terminal settings differ: $(cat "$E2E_META/stty.before") -> $(cat "$E2E_META/stty.after")"
done

e2e_pass
