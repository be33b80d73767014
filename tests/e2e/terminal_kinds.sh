# The terminals players run the game in: a terminal without cursor control is refused before
# anything is sent to it (status 2, one line saying why).
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

# ---- TERM=dumb, empty or unset: the message alone, status 2, the terminal untouched ----
for setting in "export TERM=dumb" "export TERM=" "unset TERM"; do
    e2e_cleanup
    e2e_init "$BIN" "$SRC"
    E2E_GAME_LIMITS=$setting e2e_start
    e2e_wait_exit
    e2e_expect_status 2
    e2e_expect_restored
    e2e_expect_row 1 "quendar: this game needs a terminal with cursor control (TERM unset or dumb)."
    e2e_expect_row 2 "$E2E_END_MARK"
    [ "$(e2e_tmux display -p -t game '#{alternate_on} #{cursor_flag} #{cursor_x} #{cursor_y}')" = "0 1 0 2" ] ||
        e2e_fail "the terminal was written to with $setting"
    e2e_expect_workdir_empty
done

e2e_pass
