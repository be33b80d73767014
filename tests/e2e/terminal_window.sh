# The window and the terminal itself: a window too small shows the request and keeps the keys typed
# meanwhile; without a terminal the game refuses to start and touches nothing.
source "$(dirname "$0")/lib.sh"
BIN=$1
SRC=$2

start_at_menu() { e2e_start_at_menu "$BIN" "$SRC"; }

# ---- A window one column short: the request, keys kept meanwhile, a whole redraw when it fits ----
e2e_cleanup
e2e_init "$BIN" "$SRC"
e2e_start 79 25
e2e_wait_for "needs a window of 80 x 4 or more."  # the title's four rows, in 80 columns
e2e_expect_text "This one is 79 x 25"
e2e_keys Enter  # typed while the request shows: kept for the title's ENTER prompt
sleep 0.3
e2e_expect_text "This one is 79 x 25"
e2e_resize 40 10  # smaller still: a shorter request that fits
e2e_wait_for "have 40 x 10."
e2e_expect_row 1 "Window too small:"
e2e_expect_row 2 "need 80 x 4,"
e2e_resize 12 3
e2e_wait_for "need 80x4"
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
