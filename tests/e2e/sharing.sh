# Files shared between players and games, in a real terminal. A symbolic link another user planted in
# a sticky folder anyone may write (as /tmp is) is not followed by a save: the settings and a top-ten
# table are refused with a message naming the file, and the file the link leads to keeps its bytes.
# Two games that reach the top-ten name prompt together both keep their entries. A board replaced
# while it is played (by a second game's designer) gets no record: the new design stays, and the
# player is told why.
# Cases: links_settings links_table two_tables replaced_crlf replaced_lf
source "$(dirname "$0")/lib.sh"
E2E_ARGS=("$@")
REAL_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
player=nobody
group=nogroup

table() {  # eight entries, levels 10 down to 3, scores 90 down to 20, then the last two as given:
           # name, level and score of each
    local names=(Ann Bea Cid Dot Eve Fay Gus Hal) k
    for ((k = 0; k < 8; k++)); do printf '%s\r\n%d\r\n%d\r\n' "${names[k]}" $((10 - k)) $((90 - 10 * k)); done
    printf '%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n%s\r\n' "$@"
}

# The game of tmux session NAME, its runner's files in a meta folder of its own; both games share the
# tmux server and the game's folder.
use_game() {
    E2E_SESSION=$1
    E2E_META=$E2E_ROOT/meta-$1
    mkdir -p "$E2E_META"
}

# ---- Links another user planted in a shared sticky folder: the save of KIND (settings, table) ----
planted_link() {
    local kind=$1
    if ! setpriv --reuid="$player" --regid="$group" --clear-groups true 2> /dev/null; then
        # Continuous integration runs as root: there this part must run, never pass unseen.
        e2e_missing "planting another user's link needs root and setpriv"
        return
    fi
    e2e_init "${E2E_ARGS[@]}"
    shared=$E2E_WORK/SHARED
    mkdir "$shared"
    chmod 1777 "$shared"
    printf 'the victim keeps these bytes\n' > "$E2E_WORK/VICTIM"
    chmod 644 "$E2E_WORK/VICTIM"
    chmod 755 "$E2E_ROOT" "$E2E_WORK"
    name=quendar.cfg
    [ "$kind" = table ] && name=highsco1.sav
    setpriv --reuid="$player" --regid="$group" --clear-groups ln -s ../VICTIM "$shared/$name" ||
        e2e_fail "the other user could not plant the link"
    [ "$kind" = table ] && printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$shared/quendar.cfg"
    cat > "$E2E_META/in-shared" << END
#!/bin/sh
exec "$REAL_BIN" -d "$shared" "\$@"
END
    chmod 755 "$E2E_META/in-shared"
    E2E_BIN=$E2E_META/in-shared
    e2e_start_to_menu
    if [ "$kind" = settings ]; then
        e2e_type 8
        e2e_wait_for "Colours (difficulty):"
        for _ in 1 2 3 4 5 6 7; do e2e_keys Enter; sleep 0.1; done
        e2e_wait_for "The settings could not be saved to quendar.cfg; they hold until you quit."
    else
        e2e_type 1
        e2e_wait_for "MOVE?"
        e2e_type .
        e2e_wait_for "The top ten list was NOT saved: highsco1.sav is another user's link." 10
    fi
    [ "$(cat "$E2E_WORK/VICTIM")" = "the victim keeps these bytes" ] ||
        e2e_fail "the planted $name led the save into VICTIM: $(od -c "$E2E_WORK/VICTIM")"
    [ -L "$shared/$name" ] || e2e_fail "the planted link is gone"
    e2e_signal TERM
    e2e_wait_exit
}
case_links_settings() { planted_link settings; }
case_links_table() { planted_link table; }

# ---- Two games at the top-ten name prompt together ----
case_two_tables() {
    e2e_init "${E2E_ARGS[@]}"
    printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
    table Ida 2 -1 Jan 1 -2 > "$E2E_WORK/highsco1.sav"
    # Both games end at once, so that their pauses before the prompt run side by side.
    for game in a b; do
        use_game $game
        e2e_start_to_menu
        e2e_type 1
        e2e_wait_for "MOVE?"
        e2e_type .
    done
    for game in a b; do
        use_game $game
        e2e_wait_for "Please enter your name, oh worthy one:" 10
    done
    use_game a
    e2e_type Amy
    e2e_keys Enter
    e2e_wait_for "GAME OVER" 10
    use_game b
    e2e_type Bob
    e2e_keys Enter
    e2e_wait_for "GAME OVER" 10
    e2e_screen_has "could not be saved" && e2e_fail "the second game's table was not saved"
    # Amy (0) went in above Ida (-1); Bob (0) then below Amy, as the later of two equal scores.
    cmp -s <(table Amy 1 0 Bob 1 0) "$E2E_WORK/highsco1.sav" ||
        e2e_fail "the table holds: $(tr -d '\r' < "$E2E_WORK/highsco1.sav" | paste -sd ' ')"
    for game in a b; do
        use_game $game
        e2e_signal TERM
        e2e_wait_exit
    done
}

# ---- A board replaced while it is played: by a second game's designer; the board's bytes given ----
replaced_board() {
    e2e_init "${E2E_ARGS[@]}"
    printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
    printf "$1" > "$E2E_WORK/cross.brd"
    # The first game solves Cross (A, 0, A: one press of 0) and is asked for the champion's name.
    use_game a
    e2e_start_to_menu
    e2e_load_board cross
    e2e_type 0
    # Meanwhile the second game designs a new board under the same name, written once the first game
    # asks for the name (the second game comes to its designer while the first one pauses).
    use_game b
    e2e_start_to_menu
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type cross
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type Newer
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    use_game a
    e2e_wait_for "$E2E_CHAMPION_PROMPT"
    use_game b
    e2e_type b.
    e2e_wait_for "Press ENTER to continue . . ."
    cp "$E2E_WORK/cross.brd" "$E2E_ROOT/designed"
    [ "$(od -An -c "$E2E_ROOT/designed")" = "$(printf 'Newer\r\n11B 100\r\n\r\n' | od -An -c)" ] ||
        e2e_fail "the second game's design holds: $(od -c "$E2E_ROOT/designed")"
    use_game a
    e2e_type Bob
    e2e_keys Enter
    e2e_wait_for "Your record could NOT be saved: cross.brd changed while you played."
    e2e_wait_for "Press ENTER to continue . . ."
    cmp -s "$E2E_ROOT/designed" "$E2E_WORK/cross.brd" ||
        e2e_fail "the new design was written over: $(od -c "$E2E_WORK/cross.brd")"
    for game in a b; do
        use_game $game
        e2e_signal TERM
        e2e_wait_exit
    done
}
case_replaced_crlf() { replaced_board 'Cross\r\n11A[A 100\r\n\r\n'; }
case_replaced_lf() { replaced_board 'Cross\n11A[A 100\n\n'; }

e2e_cases "${3:-}"
