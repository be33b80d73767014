# A normal game in a real terminal with the default settings: solve the first board, then lose every
# life on the second, enter a name at game over, find it on the top-ten screen, and check the bytes of
# highsco1.sav.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# The labels of the lit cells, one a line: the cell rows 7, 9, ..., 17 read with their colours. An
# OFF cell is dark grey (SGR 90, or 38;5;8 where colours are given by number); every other colour is lit.
lit_cells() {
    local row
    for row in 7 9 11 13 15 17; do e2e_screen_e | sed -n "${row}p"; done | LC_ALL=C awk '
    {
        fg = ""
        line = $0
        while (length(line) > 0) {
            if (substr(line, 1, 2) == "\033[") {
                end = index(line, "m")
                n = split(substr(line, 3, end - 3), p, ";")
                if (n == 0) fg = ""
                for (i = 1; i <= n; i++) {
                    if (p[i] == "" || p[i] == "0" || p[i] == "39") fg = ""
                    else if ((p[i] >= 30 && p[i] <= 37) || (p[i] >= 90 && p[i] <= 97)) fg = p[i]
                    else if (p[i] == "38" && p[i + 1] == "5") { fg = "5;" p[i + 2]; i += 2 }
                }
                line = substr(line, end + 1)
                continue
            }
            c = substr(line, 1, 1)
            if (c ~ /[A-Z0-9]/ && fg != "90" && fg != "5;8") print c
            line = substr(line, 2)
        }
    }'
}

# The cell a one-press scramble pressed: the lit cell whose cross (itself and the neighbours on the
# grid) is exactly the set of lit cells.
pressed_cell() {
    local labels=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 lit want n y x cell k
    lit=$(lit_cells | sort | tr -d '\n')
    for ((n = 0; n < 36; n++)); do
        y=$((n / 6))
        x=$((n % 6))
        cell=${labels:n:1}
        want=$cell
        ((y > 0)) && want+=${labels:n-6:1}
        ((y < 5)) && want+=${labels:n+6:1}
        ((x > 0)) && want+=${labels:n-1:1}
        ((x < 5)) && want+=${labels:n+1:1}
        want=$(printf '%s' "$want" | fold -w1 | sort | tr -d '\n')
        [ "$want" = "$lit" ] && { printf '%s' "$cell"; return 0; }
    done
    e2e_fail "no single press lights exactly: $lit"
}

e2e_start_to_menu
e2e_type 1

# Level 1: one press deep, 1 x 1 + 8 = 9 moves, three lives.
e2e_wait_for "MOVE?"
e2e_expect_text "Level: 1"
e2e_expect_text "          Score: 0"
e2e_expect_text "Remaining Moves: 9"
e2e_expect_text "ACTIVE COLOURS:"
e2e_expect_row 25 "                                                      Lives: Ω Ω Ω"
cell=$(pressed_cell)
e2e_type "$(printf '%s' "$cell" | tr 'A-Z' 'a-z')"
e2e_wait_for "Success!  We will proceed to greater challenges . . ."
e2e_wait_for "MOVE?" 5

# Level 2: two presses deep, 10 moves; the score is the 8 moves left. A single cell pressed over and
# over never solves a board of two different presses, so every deal of level 2 costs a life.
e2e_expect_text "Level: 2"
e2e_expect_text "          Score: 8"
e2e_expect_text "Remaining Moves: 10"
for life in 3 2 1; do
    e2e_type AAAAAAAAAA
    e2e_wait_for "There has been a loss of life.  Let us bow our heads . . ."
    e2e_expect_text "Remaining Moves: 0"
    e2e_expect_text "LAST MOVE:  A"
    if [ "$life" -gt 1 ]; then
        e2e_wait_for "MOVE?" 5
        e2e_expect_text "Level: 2"
        e2e_expect_text "Remaining Moves: 10"
        [ "$(e2e_row 25 | grep -o 'Ω' | wc -l)" -eq $((life - 1)) ] || e2e_fail "expected $((life - 1)) lives"
    fi
done

# Game over: 8 beats the default table's 5, so the player is ninth.
e2e_wait_for "While you are no longer competing, you have established yourself . . ." 5
e2e_wait_for "as one of the greatest of all time!!!!" 5
e2e_wait_for "You are #9 on the top ten list!!!" 5
e2e_wait_for "Please enter your name, oh worthy one:" 5
e2e_type "Tess T. Er"
e2e_wait_for "Please enter your name, oh worthy one: Tess T. Er"
e2e_keys Enter
e2e_wait_for "GAME OVER"
e2e_expect_row 22 "                                    GAME OVER"
e2e_expect_text "Press ENTER to continue . . ."
e2e_expect_text "Level: 2"
e2e_expect_text "          Score: 8"
e2e_keys Enter
e2e_wait_for "MAIN MENU"

# The top-ten screen shows the new ninth entry between the old eighth and the old ninth.
e2e_type 7
e2e_wait_for "HIGH SCORES FOR"
e2e_expect_text " 1-COLOUR MODE"
e2e_expect_row 3 " The Champ                10   45                           1-COLOUR MODE"
e2e_expect_row 20 "                                          8   The Champ                3    10"
e2e_expect_row 21 "                                          9   Tess T. Er               2    8"
e2e_expect_row 22 "                                          10  The Champ                2    5"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_type 0
e2e_wait_for "Thank you for playing."
e2e_keys Enter
e2e_wait_exit 5
e2e_expect_status 0
e2e_expect_restored

# The file: the default table with the new entry at place 9 and the old tenth gone.
want=""
for k in 0 1 2 3 4 5 6 7 8 9; do
    case $k in
    8) want+="Tess T. Er\r\n2\r\n8\r\n" ;;
    9) want+="The Champ\r\n2\r\n5\r\n" ;;
    *) want+="The Champ\r\n$((10 - k))\r\n$(((9 - k) * 5))\r\n" ;;
    esac
done
[ "$(od -An -c "$E2E_WORK/highsco1.sav")" = "$(printf "$want" | od -An -c)" ] ||
    e2e_fail "highsco1.sav holds: $(od -An -c "$E2E_WORK/highsco1.sav")"
[ ! -e "$E2E_WORK/highsco2.sav" ] && [ ! -e "$E2E_WORK/highsco3.sav" ] || e2e_fail "other tables were written"
e2e_pass
