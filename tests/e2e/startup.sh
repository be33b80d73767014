# A first start in a real terminal: the title screen, ENTER, the main menu, choice 0, the farewell,
# ENTER, exit status 0, the terminal restored, and quendar.cfg created with the default settings.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

e2e_start
e2e_wait_for "DELUXE QUENDAR"
e2e_expect_row 9 "                           DELUXE QUENDAR"
e2e_expect_row 25 "                                                Press ENTER to continue . . ."

# The settings are loaded (here: created) before the title screen appears.
expected=$E2E_META/quendar.cfg.expected
printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$expected"
[ -f "$E2E_WORK/quendar.cfg" ] || e2e_fail "no quendar.cfg after the title screen came up"
cmp -s "$expected" "$E2E_WORK/quendar.cfg" ||
    e2e_fail "quendar.cfg differs from the defaults: $(od -c "$E2E_WORK/quendar.cfg")"

# Keys other than ENTER leave the title screen where it is.
e2e_keys Space Escape
sleep 0.3
e2e_expect_text "DELUXE QUENDAR"

e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_expect_row 1 "                                  MAIN MENU"
e2e_expect_row 4 "1 - Play a normal game of QUENDAR!"
e2e_expect_row 20 "0 - Quit to DOS"
e2e_expect_row 24 "Please enter a choice:"

# '9' and a letter are dropped without echo.
e2e_keys 9 q
sleep 0.3
e2e_expect_row 24 "Please enter a choice:"
e2e_expect_text "MAIN MENU"

e2e_keys 0
e2e_wait_for "Thank you for playing.  Have a pleasant existence."
e2e_expect_row 12 "         Thank you for playing.  Have a pleasant existence."
e2e_expect_row 25 "                                                Press ENTER to continue . . ."
e2e_running || e2e_fail "the game ended before ENTER on the farewell screen"

e2e_keys Enter
e2e_wait_exit
e2e_expect_status 0
e2e_expect_restored

[ "$(ls -A "$E2E_WORK")" = "quendar.cfg" ] || e2e_fail "unexpected files: $(ls -A "$E2E_WORK")"
cmp -s "$expected" "$E2E_WORK/quendar.cfg" ||
    e2e_fail "quendar.cfg differs from the defaults: $(od -c "$E2E_WORK/quendar.cfg")"
e2e_pass
