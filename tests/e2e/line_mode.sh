# The line mode (--accessible) on the real program.
#   practice, normal, boards: the keys of tests/e2e/lines/NAME.keys through pipes, the clock frozen so
#     that every scramble is the same: the transcript must be tests/e2e/lines/NAME.txt, the status 0,
#     and the files the same, byte for byte, as the drawn game makes from the same keys in a terminal.
#     QUENDAR_REGENERATE_GOLDEN=1 (tools/regen-golden.sh) writes the transcripts anew after an
#     intended change (then read the diff).
#   input_ends: the input ends in the middle of a name and of a design: status 0, nothing written
#     but what was saved before; output that nobody reads any more ends the game with status 129;
#     standard input closed is an input that ended, standard output closed a game that cannot start.
#   script_pipe, script_dumb: a player that knows only the lines the game says (lib_lines.sh) plays
#     every screen to its end, through pipes and in a terminal with TERM=dumb.
#   raw_keys: in a terminal with a type, single keys without ENTER; no cursor addressing, colour or
#     alternate screen; the terminal given back as it was while stopped (Ctrl-Z), after the farewell
#     and after Ctrl-C.
#   ascii: a title with an accented letter, said in UTF-8, and in ASCII in the C locale.
#   environment: ACCESSIBLE set asks for the line mode as --accessible does; set but empty, it does not.
# Cases: practice normal boards input_ends script_pipe script_dumb raw_keys ascii environment
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_lines.sh"

BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SRC=$(cd "$2" && pwd)
LINES_DIR=$SRC/tests/e2e/lines
FROZEN='2026-12-25 12:00:00'
export LC_ALL=C.UTF-8

# faketime comes in as a preloaded library, ahead of a sanitizer build's runtime, which must be told
# that this is meant; the monotonic clock, which times the waits, runs on.
frozen() {
    env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        faketime -f "$FROZEN" "$@"
}

# A starter for the game in tmux with these words before its own.
starter() {
    local path=$E2E_META/start
    printf '#!/bin/sh\nexec %s\n' "$*" > "$path"
    chmod +x "$path"
    E2E_BIN=$path
}

need_faketime() {
    command -v faketime > /dev/null && return 0
    e2e_missing "faketime is needed to freeze the clock that deals the boards"
    return 1
}

need_watch() {
    lines_can_watch && return 0
    e2e_missing "the wait for a key is watched through x86_64's system call numbers"
    return 1
}

# The keys of NAME through pipes in the folder $E2E_ROOT/piped; the transcript in $E2E_META/NAME.out.
play_piped() {
    local name=$1 status
    mkdir -p "$E2E_ROOT/piped"
    (cd "$E2E_ROOT/piped" && frozen "$BIN" --accessible --silent < "$LINES_DIR/$name.keys" > "$E2E_META/$name.out" \
        2> "$E2E_META/$name.err")
    status=$?
    [ "$status" = 0 ] || e2e_fail "$name through pipes ended with status $status: $(cat "$E2E_META/$name.err")"
    [ ! -s "$E2E_META/$name.err" ] || e2e_fail "$name wrote to standard error: $(cat "$E2E_META/$name.err")"
}

expect_golden() {
    local name=$1
    if [ -n "${QUENDAR_REGENERATE_GOLDEN:-}" ]; then
        cp "$E2E_META/$name.out" "$LINES_DIR/$name.txt"
        echo "NOTE: wrote $LINES_DIR/$name.txt"
    fi
    diff -u "$LINES_DIR/$name.txt" "$E2E_META/$name.out" || e2e_fail "the transcript of $name is not $name.txt"
}

# The same keys typed into the drawn game, each line when the game waits for a key, in $E2E_WORK.
play_drawn() {
    local name=$1 line pid game read i
    starter env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" FAKETIME_DONT_FAKE_MONOTONIC=1 \
        faketime -f "'$FROZEN'" "$BIN" --silent
    e2e_start
    pid=$(e2e_pid)
    # faketime runs the game as its child (after another, which reads the date).
    for ((i = 0; i < 250; i++)); do
        game=$(cat "/proc/$pid/task/$pid/children" 2> /dev/null)
        game=${game%% *}
        [ -n "$game" ] && [ "$(cat "/proc/$game/comm" 2> /dev/null)" = quendar ] && break
        game=
        sleep 0.02
    done
    [ -n "$game" ] || e2e_fail "the drawn game did not start under faketime"
    while IFS= read -r line; do
        lines_wait_key "$game"
        read=$(lines_rchar "$game")
        [ -n "$read" ] || e2e_fail "the drawn game ended before the keys: $line (status $(cat "$E2E_META/status" 2>&1))"
        [ -z "$line" ] || e2e_type "$line"
        e2e_keys Enter
        lines_wait_read "$game" $((read + ${#line} + 1))
    done < "$LINES_DIR/$name.keys"
    e2e_wait_exit 10
    e2e_expect_status 0
}

expect_same_files() {
    diff -r "$E2E_ROOT/piped" "$E2E_WORK" > "$E2E_META/files.diff" ||
        e2e_fail "the line mode and the drawn game left different files: $(cat "$E2E_META/files.diff")"
}

golden_case() {
    local name=$1
    need_faketime || return 0
    e2e_init "$BIN" "$SRC"
    play_piped "$name"
    expect_golden "$name"
    if need_watch; then
        play_drawn "$name"
        expect_same_files
    fi
}

# ---- The three flows through pipes, against their transcripts and the drawn game's files ----
case_practice() { golden_case practice; }
case_normal() {
    golden_case normal
    grep -q "Tester" "$E2E_ROOT/piped/highsco1.sav" || e2e_fail "the top-ten entry was not saved"
}
case_boards() {
    golden_case boards
    [ "$(tr -d '\r' < "$E2E_ROOT/piped/cross.brd" | head -c 11)" = "The Cross
1" ] || e2e_fail "the designed board was not saved"
}

# ---- The input ends mid-way: status 0, and only what was saved before ----
case_input_ends() {
    e2e_init "$BIN" "$SRC"
    local status
    # A name half typed at the top-ten entry (no ENTER): the table is not written.
    printf '\n1\n.\n' > "$E2E_META/zero.keys"  # score 0 places nowhere
    (cd "$E2E_WORK" && "$BIN" --accessible --silent < "$E2E_META/zero.keys" > /dev/null 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "the end of input gave status $status"
    [ -f "$E2E_WORK/highsco1.sav" ] || e2e_fail "no top-ten table after a game over"
    cp "$E2E_WORK/highsco1.sav" "$E2E_META/table.before"
    cp "$E2E_WORK/quendar.cfg" "$E2E_META/settings.before"
    local board
    for board in '\n1\nU\nT\n.\nHalf' '\n3\nhalf\nHalf a board\nA' '\n3\nhalf\nHal'; do
        (cd "$E2E_WORK" && printf "$board" | "$BIN" --accessible --silent > "$E2E_META/cut.out" 2>&1)
        status=$?
        [ "$status" = 0 ] || e2e_fail "input cut after '$board' gave status $status"
        cmp -s "$E2E_WORK/highsco1.sav" "$E2E_META/table.before" || e2e_fail "the table changed after '$board'"
        cmp -s "$E2E_WORK/quendar.cfg" "$E2E_META/settings.before" || e2e_fail "the settings changed after '$board'"
        [ "$(ls "$E2E_WORK" | tr '\n' ' ')" = "highsco1.sav quendar.cfg " ] ||
            e2e_fail "files left after '$board': $(ls "$E2E_WORK")"
    done
    # Output that nobody reads any more (a reader gone after the title's first line): status 129.
    local line pid lost_in
    coproc LOST { cd "$E2E_WORK" && exec "$BIN" --accessible --silent; }
    pid=$LOST_PID
    exec {lost_in}>&"${LOST[1]}"
    IFS= read -r -u "${LOST[0]}" line
    [ "$line" = "DELUXE QUENDAR" ] || e2e_fail "the title's first line was '$line'"
    eval "exec ${LOST[0]}<&-"
    printf '\n' >&"$lost_in"  # the menu comes, and has nowhere to go
    wait "$pid"
    status=$?
    exec {lost_in}>&-
    [ "$status" = 129 ] || e2e_fail "lost output gave status $status"
    # Standard input closed is an input that has ended; standard output closed, nowhere to play.
    (cd "$E2E_WORK" && timeout 10 "$BIN" --accessible --silent <&- > "$E2E_META/closed.out" 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "a closed input gave status $status"
    grep -q "^DELUXE QUENDAR$" "$E2E_META/closed.out" || e2e_fail "no title said with a closed input"
    (cd "$E2E_WORK" && "$BIN" --accessible --silent < /dev/null >&- 2> "$E2E_META/closed.err")
    status=$?
    [ "$status" = 2 ] || e2e_fail "a closed output gave status $status"
    [ "$(cat "$E2E_META/closed.err")" = "quendar: the line mode cannot be set up: its output: Bad file descriptor" ] ||
        e2e_fail "a closed output said: $(cat "$E2E_META/closed.err")"
    # And an empty input: the title said, nothing else.
    (cd "$E2E_WORK" && "$BIN" --accessible --silent < /dev/null > "$E2E_META/empty.out" 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "an empty input gave status $status"
    grep -q "^DELUXE QUENDAR$" "$E2E_META/empty.out" || e2e_fail "no title said: $(cat "$E2E_META/empty.out")"
}

# The player's tour through pipes: the game a coprocess, its lines read as they come.
case_script_pipe() {
    need_watch || return 0
    e2e_init "$BIN" "$SRC"
    local out in pid status line
    coproc GAME { cd "$E2E_WORK" && exec "$BIN" --accessible --silent 2> "$E2E_META/err"; }
    pid=$GAME_PID
    exec {out}<&"${GAME[0]}" {in}>&"${GAME[1]}"
    lines_player_init
    : > "$E2E_META/heard"
    while :; do
        lines_wait_key "$pid"
        LINES_NEW=()
        while IFS= read -r -t 0.05 -u "$out" line; do
            LINES_NEW+=("$line")
            printf '%s\n' "$line" >> "$E2E_META/heard"
        done
        [ -d "/proc/$pid" ] || break
        lines_decide
        local read
        read=$(lines_rchar "$pid")
        printf '%s\n' "$LINES_ANSWER" >&"$in" 2> /dev/null || break
        lines_wait_read "$pid" $((read + ${#LINES_ANSWER} + 1))
    done
    wait "$pid"
    status=$?
    [ "$status" = 0 ] || e2e_fail "the tour through pipes ended with status $status: $(cat "$E2E_META/err")"
    expect_tour_done
}

# The tour's end: every screen reached and its files written.
expect_tour_done() {
    [ ${#LINES_MENU[@]} = 0 ] || e2e_fail "the tour stopped before menu choices ${LINES_MENU[*]}"
    grep -q "Thank you for playing" "$E2E_META/heard" || e2e_fail "no farewell heard"
    grep -qx '"ON" colour #1: light green' "$E2E_META/heard" || e2e_fail "the changed colour was not said"
    grep -q "Liner" "$E2E_WORK/highsco1.sav" || e2e_fail "the top-ten entry was not saved"
    tr -d '\r' < "$E2E_WORK/liner.brd" | grep -q "Liner" || e2e_fail "the board's record was not saved"
    [ "$(head -n 1 "$E2E_WORK/quendar.cfg" | tr -d '\r')" = 10 ] || e2e_fail "the settings were not saved"
}

# The same tour in a terminal whose type is dumb: the terminal's own line editing and echo, the lines
# read from what the terminal is sent.
case_script_dumb() {
    need_watch || return 0
    e2e_init "$BIN" "$SRC"
    local pid offset=0 size last line read
    starter "sh -c 'while [ ! -e \"$E2E_META/go\" ]; do sleep 0.02; done; exec \"\$0\" --accessible --silent' $BIN"
    E2E_GAME_LIMITS="export TERM=dumb" e2e_start
    e2e_tmux pipe-pane -t game -o "cat >> '$E2E_META/pane'"
    touch "$E2E_META/pane" "$E2E_META/go"
    pid=$(e2e_pid)
    lines_player_init
    : > "$E2E_META/heard"
    while :; do
        lines_wait_key "$pid"
        # What the terminal was sent, once it has all come through.
        last=-1
        while size=$(stat -c %s "$E2E_META/pane") && [ "$size" != "$last" ]; do
            last=$size
            sleep 0.1
        done
        LINES_NEW=()
        while IFS= read -r line; do
            LINES_NEW+=("${line%$'\r'}")
            printf '%s\n' "${line%$'\r'}" >> "$E2E_META/heard"
        done < <(tail -c +$((offset + 1)) "$E2E_META/pane" | head -c $((size - offset)))
        offset=$size
        [ -d "/proc/$pid" ] || break
        lines_decide
        read=$(lines_rchar "$pid")
        [ -z "$LINES_ANSWER" ] || e2e_type "$LINES_ANSWER"
        e2e_keys Enter
        lines_wait_read "$pid" $((read + ${#LINES_ANSWER} + 1))
    done
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_restored
    grep -q $'\e' "$E2E_META/pane" && e2e_fail "an escape sequence was sent to the dumb terminal"
    expect_tour_done
}

# Waits until the last line the terminal shows is TEXT: the game has said all and waits on it.
wait_last_line() {
    local i
    for ((i = 0; i < 250; i++)); do
        [ "$(e2e_screen | grep -v '^ *$' | tail -n 1)" = "$1" ] && return 0
        sleep 0.02
    done
    e2e_fail "the last line never came to be: $1"
}

# ---- Single keys in a terminal with a type ----
case_raw_keys() {
    e2e_init "$BIN" "$SRC"
    starter "$BIN" --accessible --silent
    e2e_start
    e2e_wait_for "Press ENTER to continue . . . [ENTER]"
    e2e_expect_row 1 "DELUXE QUENDAR"
    [ "$(e2e_tmux display -p -t game '#{alternate_on}')" = 0 ] || e2e_fail "the line mode took the alternate screen"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_type 2  # no ENTER: one key
    e2e_wait_for "MOVE?"
    local hint
    hint=$(e2e_screen | sed -n 's/^Hint: //p' | tail -n 1)
    [ -n "$hint" ] || e2e_fail "no hint said"
    e2e_type "$hint"  # the board was one press deep: the next level's board follows
    e2e_wait_for "Last move: $hint"
    e2e_wait_for "Level: 2"
    wait_last_line "MOVE?"
    e2e_screen | grep -qx "2" && e2e_fail "a key was echoed"
    e2e_screen_e | grep -q $'\e\\[[0-9;]*m' && e2e_fail "colour was sent"
    # Ctrl-Z: the terminal's own settings while stopped; single keys again once resumed.
    e2e_keys C-z
    e2e_wait_stopped
    e2e_expect_restored_while_stopped
    e2e_resume
    if lines_can_watch; then lines_wait_key "$(e2e_pid)"; else sleep 0.5; fi
    e2e_type .
    e2e_wait_for "GAME OVER"
    e2e_keys Enter
    e2e_wait_for "0 - Quit to DOS"
    e2e_quit_from_menu
    # Ctrl-C: status 130, the terminal's settings back.
    e2e_cleanup
    e2e_init "$BIN" "$SRC"
    starter "$BIN" --accessible --silent
    e2e_start
    e2e_wait_for "Press ENTER to continue . . . [ENTER]"
    e2e_keys C-c
    e2e_wait_exit
    e2e_expect_status 130
    e2e_expect_restored
}

# ---- The locale's character set ----
case_ascii() {
    e2e_init "$BIN" "$SRC"
    local keys='\n3\ncafe\nCaf\xc3\xa9 cr\xc3\xa8me\nA\n.\n\n0\n\n' status
    (cd "$E2E_WORK" && printf "$keys" | "$BIN" --accessible --silent > "$E2E_META/utf8.out" 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "status $status"
    grep -q "Entry: Café crème" "$E2E_META/utf8.out" || e2e_fail "the title was not said in UTF-8"
    printf '\n5\ncafe\n.\n\n0\n\n' > "$E2E_META/ascii.keys"
    (cd "$E2E_WORK" && LC_ALL=C "$BIN" --accessible --silent < "$E2E_META/ascii.keys" > "$E2E_META/ascii.out" 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "status $status in the C locale"
    grep -q "^Cafe creme" "$E2E_META/ascii.out" || e2e_fail "the title was not said in ASCII: $(cat "$E2E_META/ascii.out")"
    LC_ALL=C grep -q '[^ -~]' "$E2E_META/ascii.out" && e2e_fail "a byte beyond ASCII in the C locale"
    return 0
}

# ---- ACCESSIBLE, read as NO_COLOR is ----
case_environment() {
    e2e_init "$BIN" "$SRC"
    local status
    (cd "$E2E_WORK" && printf '\n0\n' | ACCESSIBLE=1 "$BIN" --silent > "$E2E_META/on.out" 2>&1)
    status=$?
    [ "$status" = 0 ] || e2e_fail "ACCESSIBLE=1 through pipes gave status $status: $(cat "$E2E_META/on.out")"
    grep -qx "Thank you for playing. Have a pleasant existence." "$E2E_META/on.out" ||
        e2e_fail "ACCESSIBLE=1 did not play in lines: $(cat "$E2E_META/on.out")"
    # Without a controlling terminal, which the drawn game would take in place of the pipes.
    (cd "$E2E_WORK" && printf '\n0\n' | ACCESSIBLE= setsid -w "$BIN" --silent > "$E2E_META/off.out" 2>&1)
    status=$?
    [ "$status" = 2 ] || e2e_fail "an empty ACCESSIBLE gave status $status"
    [ "$(cat "$E2E_META/off.out")" = "quendar: this game needs a terminal: run it with its input and output on a terminal." ] ||
        e2e_fail "an empty ACCESSIBLE said: $(cat "$E2E_META/off.out")"
}

e2e_cases "${3:-}"
