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
# (setsid: no controlling terminal either, whoever runs the suite)
(cd "$E2E_WORK" && setsid -w "$E2E_BIN" < /dev/null > "$E2E_META/out" 2> "$E2E_META/err")
status=$?
[ "$status" = 2 ] || e2e_fail "status $status without a terminal, expected 2"
[ "$(wc -l < "$E2E_META/err")" = 1 ] || e2e_fail "stderr is not one line: $(cat "$E2E_META/err")"
grep -q "needs a terminal" "$E2E_META/err" || e2e_fail "stderr does not say it needs a terminal: $(cat "$E2E_META/err")"
[ ! -s "$E2E_META/out" ] || e2e_fail "wrote to standard output without a terminal"
e2e_expect_workdir_empty
# Input from a terminal but output to a file: the game plays on the controlling terminal, and only
# the lines it leaves behind (none here) reach the file.
printf '#!/bin/sh\nexec "%s" > "%s"\n' "$E2E_BIN" "$E2E_META/out2" > "$E2E_META/start"
chmod +x "$E2E_META/start"
E2E_BIN=$E2E_META/start
e2e_start
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_quit_from_menu
[ ! -s "$E2E_META/out2" ] || e2e_fail "output to a file: the game wrote to it: $(cat "$E2E_META/out2")"
[ "$(ls -A "$E2E_WORK")" = quendar.cfg ] || e2e_fail "output to a file: files other than the settings: $(ls -A "$E2E_WORK")"

e2e_pass
