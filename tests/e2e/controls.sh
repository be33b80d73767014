# Control sequences in the game's data never reach the terminal as controls: a rules.txt, a board
# title, a board's champion and a top-ten champion holding ESC sequences (window title, colours,
# cursor hiding and moving, screen clearing, leaving the alternate screen, mouse reporting), raw C1
# bytes and the UTF-8 forms of C1 controls. On each screen that shows them the terminal shows their
# glyphs, and its state (window title, alternate screen, cursor shown, modes, colours) is the one the
# game set, the same as on the menu before.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
{
    printf 'Rules with controls\r\n'
    printf 'A \033]0;PWNED\007 title\r\n'
    printf 'B \033[31mRED \033[7mREV \033[5mBLINK\r\n'
    printf 'C \033[?25l hide \033[?1000h mouse \033[?1049l main \033[4h insert\r\n'
    printf 'D \2335m raw C1 \302\2337m utf8 C1 \302\2352;OSC8\302\234 \033P1$r\033\\ dcs\r\n'
    printf 'E \033[H\033[2J cleared? \033c reset? \033]2;T2\033\\ end\r\n'
} > "$E2E_WORK/rules.txt"
printf 'Bad \033]2;BT\007\2337m\302\2335m\r\n11A 5  \r\n\033[?25l\302\2350;C\302\234\r\n' > "$E2E_WORK/bad.brd"
: > "$E2E_WORK/highsco1.sav"
printf '\033]0;HS\007\2332J\r\n10\r\n45\r\n' >> "$E2E_WORK/highsco1.sav"
for k in 1 2 3 4 5 6 7 8 9; do printf 'The Champ\r\n%d\r\n%d\r\n' $((10 - k)) $(((9 - k) * 5)) >> "$E2E_WORK/highsco1.sav"; done

# The terminal's state as tmux keeps it: window title, alternate screen, cursor shown, insert mode,
# mouse reporting, the keypad and cursor-key modes, origin mode.
state() {
    e2e_tmux display -p -t "$E2E_SESSION" \
        '#{pane_title}|#{alternate_on}|#{cursor_flag}|#{insert_flag}|#{mouse_any_flag}|#{keypad_flag}|#{keypad_cursor_flag}|#{origin_flag}'
}
# No colour or attribute on the rows that show the data but the game's own: light grey (37) or the
# panel's cyan (36) on black, bold never, reverse or blink never.
expect_plain_rows() {
    local from=$1 to=$2 row line sgr
    for ((row = from; row <= to; row++)); do
        line=$(e2e_screen_e | sed -n "${row}p")
        while read -r sgr; do
            case ";${sgr};" in
            *";31;"* | *";32;"* | *";7;"* | *";5;"* | *";4;"*) e2e_fail "row $row carries SGR $sgr: $line" ;;
            esac
        done < <(grep -o $'\e\\[[0-9;]*m' <<< "$line" | sed 's/^\x1b\[//; s/m$//')
    done
}

e2e_start_to_menu
menu_state=$(state)

# ---- The instructions viewer ----
e2e_type 6
e2e_wait_for "Press ENTER to continue . . ."
e2e_expect_text "A ←]0;PWNED• title"
e2e_expect_text "B ←[31mRED ←[7mREV ←[5mBLINK"
e2e_expect_text "C ←[?25l hide ←[?1000h mouse ←[?1049l main ←[4h insert"
e2e_expect_text "D ¢5m raw C1 ┬¢7m utf8 C1 ┬¥2;OSC8┬£ ←P1\$r←\\ dcs"
e2e_expect_text "E ←[H←[2J cleared? ←c reset? ←]2;T2←\\ end"
e2e_expect_text "Rules with controls"
[ "$(state)" = "$menu_state" ] || e2e_fail "the viewer changed the terminal: $(state), was $menu_state"
expect_plain_rows 1 7
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# ---- The top-ten screen, its champion ----
e2e_type 7
e2e_wait_for "HIGH SCORES FOR"
e2e_expect_text "←]0;HS•¢2J"
[ "$(state)" = "$menu_state" ] || e2e_fail "the top-ten screen changed the terminal: $(state), was $menu_state"
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# ---- A saved board: its title and champion on the panel ----
e2e_load_board bad "Best Score: 5"
e2e_expect_text "Bad ←]2;BT•¢7m┬¢5m"
e2e_expect_text "←[?25l┬¥0;C┬£"
[ "$(state)" = "$menu_state" ] || e2e_fail "the board screen changed the terminal: $(state), was $menu_state"
expect_plain_rows 1 1
e2e_type .
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "MAIN MENU"
[ "$(state)" = "$menu_state" ] || e2e_fail "the terminal changed: $(state), was $menu_state"

e2e_quit_from_menu
e2e_pass
