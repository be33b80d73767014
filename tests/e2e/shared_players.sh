# Players of one machine sharing a games folder, on the real program, each case as other users would
# try it (setpriv: other uids with no account; the suite must run as root for that, and skips with a
# note elsewhere, failing under CI):
#   group_links   a member of the folder's group plants highsco1.sav and quendar.cfg as links to
#                 alice's own files: her game reads neither and writes neither, and says the top ten
#                 was not saved.
#   sticky_reads  the same in a sticky world-writable folder: the top-ten screen does not show the
#                 link's target, the settings are not loaded from one, and a planted board link gets
#                 no record written into alice's own board.
#   not_writable  root's 0644 table in a folder alice's group may write: her game over leaves it
#                 root's and as it was, and says it could not be saved.
#   huge_table    a 2 GiB sparse table with a second name, under a 3 GB address-space limit: the game
#                 over saves at once by a new file; in a read-only folder it leaves the old file alone.
#   lock_held     one game held 6 s at its rename (strace): the other says it is waiting, waits, and
#                 both entries are kept; a reader's flock on the table keeps no save waiting.
#   board_names   a pipe and a dangling link under a board's name: the next name; a folder alice may
#                 not write: --board plays and the record says it was not saved.
#   settings_pause  settings that cannot be saved: the message stands though ENTER was typed ahead.
#   signals       SIGHUP during "Writing to file . . ." writes the design, and while the settings'
#                 keys typed ahead still wait behind the cues writes the settings, each then ending at
#                 once; half way through the settings it ends there, nothing saved.
# Cases: group_links sticky_reads not_writable huge_table lock_held board_names settings_pause signals
source "$(dirname "$0")/lib.sh"

BIN=$1
SRC=$2
REAL_BIN=$(realpath "$BIN")
CODE=IqG5N7m5hgNAKnAMg  # the board "Cross" (one colour, A [ A), solved by a 0 0

ALICE=2001
BOB=2002
GAMES=2000

expect_same() { [ "$1" = "$2" ] || e2e_fail "$3: got '$1', expected '$2'"; }

# Fresh scratch area that other users may reach; false (with the note) where they cannot be played.
init_shared() {
    e2e_init "$BIN" "$SRC"
    if ! setpriv --reuid=$ALICE --regid=$ALICE --clear-groups true 2> /dev/null; then
        e2e_missing "playing other users needs root and setpriv"
        return 1
    fi
    chmod 755 "$E2E_ROOT"
    mkdir -p "$E2E_ROOT/bin" "$E2E_ROOT/alice"
    cp "$REAL_BIN" "$E2E_ROOT/bin/quendar"
    chmod 755 "$E2E_ROOT/bin" "$E2E_ROOT/bin/quendar"
    chown $ALICE:$ALICE "$E2E_ROOT/alice"
    chmod 700 "$E2E_ROOT/alice"
    return 0
}

# The game from now on runs as alice, a member of the games group, with these words before its own.
play_as_alice() {
    cat > "$E2E_META/as-alice" << EOF
#!/bin/sh
exec setpriv --reuid=$ALICE --regid=$ALICE --groups=$GAMES $* "$E2E_ROOT/bin/quendar" "\$@"
EOF
    chmod 755 "$E2E_META/as-alice"
    E2E_BIN=$E2E_META/as-alice
}

as_bob() { setpriv --reuid=$BOB --regid=$BOB --groups=$GAMES "$@"; }
as_alice() { setpriv --reuid=$ALICE --regid=$ALICE --groups=$GAMES "$@"; }

# A table of ten entries, levels 10 down to 1, whose last two scores any finished game beats.
table() {
    local names=(Ann Bea Cid Dot Eve Fay Gus Hal Ida Jan) k
    for ((k = 0; k < 10; k++)); do
        printf '%s\r\n%d\r\n%d\r\n' "${names[k]}" $((10 - k)) $((k == 9 ? -2 : k == 8 ? -1 : 90 - 10 * k))
    done
}

settings() { printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n'; }

# From the main menu: a normal game quit at once (score 0), its entry typed under NAME when it earns
# one (not when NAME is empty), MESSAGE awaited on the message row (when given), up to GAME OVER
# within S seconds.
game_over() {
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    if [ -n "${1:-}" ]; then
        e2e_wait_for "Please enter your name, oh worthy one:" 10
        e2e_type "$1"
        e2e_keys Enter
    fi
    [ -z "${2:-}" ] || e2e_wait_for "$2" 10
    e2e_wait_for "GAME OVER" "${3:-10}"
}

same_bytes() { cmp -s "$1" "$2" || e2e_fail "$3 changed: $(od -c "$2" | head -5)"; }

case_group_links() {
    init_shared || return 0
    chgrp $GAMES "$E2E_WORK"
    chmod 2775 "$E2E_WORK"
    printf 'export PATH=/usr/bin\n' > "$E2E_ROOT/alice/profile"
    printf 'kept\n' > "$E2E_ROOT/alice/keep"
    chown $ALICE:$ALICE "$E2E_ROOT/alice/profile" "$E2E_ROOT/alice/keep"
    chmod 755 "$E2E_ROOT/alice"
    cp -p "$E2E_ROOT/alice/profile" "$E2E_META/profile.before"
    cp -p "$E2E_ROOT/alice/keep" "$E2E_META/keep.before"
    as_bob ln -s "$E2E_ROOT/alice/profile" "$E2E_WORK/highsco1.sav" || e2e_fail "bob could not plant a link"
    as_bob ln -s "$E2E_ROOT/alice/keep" "$E2E_WORK/quendar.cfg"
    play_as_alice
    e2e_start_to_menu
    game_over "" "The top ten list was NOT saved: highsco1.sav is another user's link."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    same_bytes "$E2E_META/profile.before" "$E2E_ROOT/alice/profile" "alice's profile"
    same_bytes "$E2E_META/keep.before" "$E2E_ROOT/alice/keep" "alice's keep"
    [ -L "$E2E_WORK/highsco1.sav" ] && [ -L "$E2E_WORK/quendar.cfg" ] || e2e_fail "the links were replaced"
}

case_sticky_reads() {
    init_shared || return 0
    chmod 1777 "$E2E_WORK"
    mkdir "$E2E_ROOT/alice/boards"
    printf 'SECRET of alice\r\n1\r\n2\r\n' > "$E2E_ROOT/alice/private.txt"
    printf '10\r\n13\r\n15\r\n3\r\n4\r\n2\r\n12\r\n' > "$E2E_ROOT/alice/cfg"
    printf 'Cross\r\n11A[A 100\r\n\r\n' > "$E2E_ROOT/alice/boards/Cross.brd"
    chown -R $ALICE:$ALICE "$E2E_ROOT/alice"
    chmod 711 "$E2E_ROOT/alice" "$E2E_ROOT/alice/boards"
    chmod 600 "$E2E_ROOT/alice/private.txt" "$E2E_ROOT/alice/cfg"
    cp "$E2E_ROOT/alice/boards/Cross.brd" "$E2E_META/board.before"
    as_bob ln -s "$E2E_ROOT/alice/private.txt" "$E2E_WORK/highsco1.sav" || e2e_fail "bob could not plant a link"
    as_bob ln -s "$E2E_ROOT/alice/private.txt" "$E2E_WORK/highsco3.sav"
    as_bob ln -s "$E2E_ROOT/alice/cfg" "$E2E_WORK/quendar.cfg"
    as_bob ln -s "$E2E_ROOT/alice/boards/Cross.brd" "$E2E_WORK/Cross.brd"
    play_as_alice
    e2e_start_to_menu
    e2e_type 7
    e2e_wait_for "COLOUR MODE"
    e2e_screen_has "SECRET" && e2e_fail "the top ten showed the planted link's target"
    e2e_expect_text " 1-COLOUR MODE"  # the settings were not loaded from the link's target
    e2e_expect_text "The Champ"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_type 5
    e2e_wait_for "Please Enter the filename of the board you wish to load:"
    e2e_type Cross
    e2e_keys Enter
    sleep 0.3
    if e2e_screen_has "MOVE"; then  # the board was opened through the link: solve it for a record
        e2e_type a00
        e2e_wait_for "oh brave one:"
        e2e_type Bob
        e2e_keys Enter
        e2e_wait_for "Press ENTER to continue . . ."
        e2e_keys Enter
    else
        e2e_wait_for "Try Again?"
        e2e_type n
        e2e_wait_for "Press ENTER to continue . . ."
        e2e_keys Enter
    fi
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    same_bytes "$E2E_META/board.before" "$E2E_ROOT/alice/boards/Cross.brd" "alice's board"
}

case_not_writable() {
    init_shared || return 0
    chgrp $GAMES "$E2E_WORK"
    chmod 2775 "$E2E_WORK"
    settings > "$E2E_WORK/quendar.cfg"
    table > "$E2E_WORK/highsco1.sav"
    chmod 666 "$E2E_WORK/quendar.cfg"
    chmod 644 "$E2E_WORK/highsco1.sav"
    cp -p "$E2E_WORK/highsco1.sav" "$E2E_META/table.before"
    inode=$(stat -c %i "$E2E_WORK/highsco1.sav")
    play_as_alice
    e2e_start_to_menu
    game_over Zed "The top ten list could not be saved . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    same_bytes "$E2E_META/table.before" "$E2E_WORK/highsco1.sav" "root's table"
    expect_same "$(stat -c '%i %U %a' "$E2E_WORK/highsco1.sav")" "$inode root 644" "root's table"
}

# The address-space limit of a 3 GB machine, for the game alone; none for a build with
# AddressSanitizer, whose shadow memory alone passes it (the time limit still holds there).
space_limit() {
    if grep -qa __asan_init "$REAL_BIN"; then
        echo "NOTE: no address-space limit for a sanitizer build"
        E2E_GAME_LIMITS=
    else
        E2E_GAME_LIMITS="ulimit -v 3000000"
    fi
}

case_huge_table() {
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    table > "$E2E_WORK/highsco1.sav"
    truncate -s 2G "$E2E_WORK/highsco1.sav"
    ln "$E2E_WORK/highsco1.sav" "$E2E_WORK/other.sav"
    space_limit
    e2e_start_to_menu
    local start=$SECONDS
    game_over Zed "" 20
    ((SECONDS - start < 8)) || e2e_fail "the game over took $((SECONDS - start)) s"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    (($(stat -c %s "$E2E_WORK/highsco1.sav") < 1000)) || e2e_fail "the table was not written anew"
    grep -q Zed "$E2E_WORK/highsco1.sav" || e2e_fail "the new entry is not in the table"
    expect_same "$(stat -c %s "$E2E_WORK/other.sav")" 2147483648 "the second name's size"
    e2e_cleanup

    # In a folder the game takes no temporary in: left as it is, said not saved.
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    table > "$E2E_WORK/highsco1.sav"
    truncate -s 2G "$E2E_WORK/highsco1.sav"
    blocks=$(stat -c %b "$E2E_WORK/highsco1.sav")
    chmod 555 "$E2E_WORK"
    space_limit
    e2e_start_to_menu
    start=$SECONDS
    game_over Zed "The top ten list could not be saved . . ." 20
    ((SECONDS - start < 8)) || e2e_fail "the game over took $((SECONDS - start)) s"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    chmod 755 "$E2E_WORK"
    expect_same "$(stat -c '%s %b' "$E2E_WORK/highsco1.sav")" "2147483648 $blocks" "the old table"
}

case_lock_held() {
    if ! command -v strace > /dev/null; then
        e2e_missing "holding a game at its rename needs strace"
        return 0
    fi
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    table > "$E2E_WORK/highsco1.sav"
    e2e_start_to_menu
    # The first game, in a window of its own, under strace: its table's rename held 6 s.
    e2e_tmux new-session -d -s first -x 80 -y 25 \
        "cd '$E2E_WORK' && strace -f -o '$E2E_META/first.calls' -e trace=rename,renameat,renameat2 \
         -e inject=rename,renameat,renameat2:delay_enter=6000000 '$REAL_BIN'; sleep 100000"
    first_has() { e2e_tmux capture-pane -p -t first | grep -qF -- "$1"; }
    first_wait() {
        local k
        for ((k = 0; k < 100; k++)); do first_has "$1" && return 0; sleep 0.1; done
        e2e_fail "the first game never showed: $1"
    }
    first_wait "DELUXE QUENDAR"
    e2e_tmux send-keys -t first Enter
    first_wait "MAIN MENU"
    e2e_tmux send-keys -t first -l 1
    first_wait "MOVE?"
    e2e_tmux send-keys -t first -l .
    first_wait "oh worthy one:"
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "oh worthy one:" 10
    e2e_tmux send-keys -t first -l Ann
    e2e_tmux send-keys -t first Enter
    sleep 1  # the first game holds the lock, stopped at its rename
    e2e_type Bob
    e2e_keys Enter
    e2e_wait_for "Waiting for another game to save the top ten . . ." 3
    first_wait "GAME OVER"
    e2e_wait_for "GAME OVER" 10
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    table=$(tr -d '\r' < "$E2E_WORK/highsco1.sav" | tr '\n' ' ')
    case "$table" in
    *"Ann 1 0 "*"Bob 1 0 "*) ;;
    *) e2e_fail "an entry was lost: $table" ;;
    esac
    e2e_tmux kill-session -t first
    e2e_cleanup

    # A reader's lock on the table keeps no save waiting.
    init_shared || return 0
    settings > "$E2E_WORK/quendar.cfg"
    table > "$E2E_WORK/highsco1.sav"
    chmod 644 "$E2E_WORK/highsco1.sav"
    chmod 755 "$E2E_WORK"
    mkfifo "$E2E_META/hold"
    chmod 666 "$E2E_META/hold"
    chmod 755 "$E2E_META"
    # bob holds the table's flock until a line comes through the pipe
    setpriv --reuid=$BOB --regid=$BOB --clear-groups flock "$E2E_WORK/highsco1.sav" \
        sh -c 'read line < "$0"' "$E2E_META/hold" > /dev/null 2>&1 &
    reader=$!
    sleep 0.3
    e2e_start_to_menu
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "Please enter your name, oh worthy one:" 10
    e2e_type Zed
    local start=$(date +%s%N)
    e2e_keys Enter
    e2e_wait_for "GAME OVER" 10
    local took=$((($(date +%s%N) - start) / 1000000))
    echo > "$E2E_META/hold"
    wait "$reader"
    ((took < 2000)) || e2e_fail "the save waited ${took} ms for a reader's lock"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    grep -q Zed "$E2E_WORK/highsco1.sav" || e2e_fail "the entry was not saved"
}

case_board_names() {
    init_shared || return 0
    # A pipe under the board's name, and a link to nothing under the next one.
    mkfifo "$E2E_WORK/Cross.brd"
    ln -s "$E2E_WORK/nowhere" "$E2E_WORK/Cross2.brd"
    cat > "$E2E_META/board" << EOF
#!/bin/sh
exec "$REAL_BIN" --board $CODE
EOF
    chmod 755 "$E2E_META/board"
    E2E_BIN=$E2E_META/board
    e2e_start
    e2e_wait_for "Best Score: 100" 5
    e2e_type .
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    [ -p "$E2E_WORK/Cross.brd" ] && [ -L "$E2E_WORK/Cross2.brd" ] || e2e_fail "the entries under the names changed"
    expect_same "$(tr -d '\r' < "$E2E_WORK/Cross3.brd" | head -1)" "Cross" "the board kept as Cross3.brd"
    e2e_cleanup

    # A folder alice may not write: the board is played, its record said not saved.
    init_shared || return 0
    chmod 755 "$E2E_WORK"
    settings > "$E2E_WORK/quendar.cfg"
    play_as_alice
    cat > "$E2E_META/board" << EOF
#!/bin/sh
exec "$E2E_META/as-alice" --board $CODE
EOF
    chmod 755 "$E2E_META/board"
    E2E_BIN=$E2E_META/board
    e2e_start
    e2e_wait_for "Best Score: 100" 5
    e2e_type a00
    e2e_wait_for "oh brave one:"
    e2e_type Bob
    e2e_keys Enter
    e2e_wait_for "Your record could NOT be saved: Cross.brd could not be written."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_quit_from_menu
    expect_same "$(ls -A "$E2E_WORK" | tr '\n' ' ')" "quendar.cfg " "the folder"
}

case_settings_pause() {
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    chmod 444 "$E2E_WORK/quendar.cfg"
    chmod 555 "$E2E_WORK"
    e2e_start_to_menu
    e2e_type 8
    e2e_wait_for "Colours (difficulty): 1"
    e2e_keys Enter Enter Enter Enter Enter Enter  # every setting accepted, and one ENTER typed ahead
    e2e_wait_for "could not be saved to quendar.cfg" 3
    sleep 0.8
    e2e_expect_text "The settings could not be saved to quendar.cfg; they hold until you quit."
    e2e_wait_for "MAIN MENU" 5
    e2e_quit_from_menu
    chmod 755 "$E2E_WORK"
}

case_signals() {
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    e2e_start_to_menu
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type Zed
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type Zed
    e2e_keys Enter
    e2e_wait_for "MOVE"
    e2e_type a.
    e2e_wait_for "Writing to file . . ."
    local start=$(date +%s%N)
    e2e_signal HUP
    e2e_wait_exit
    local took=$((($(date +%s%N) - start) / 1000000))
    e2e_expect_status 129
    e2e_expect_restored
    expect_same "$(od -An -c "$E2E_WORK/Zed.brd" | tr -s ' ')" "$(printf 'Zed\r\n11A 100\r\n\r\n' | od -An -c | tr -s ' ')" \
        "the design"
    ((took < 1500)) || e2e_fail "the game took ${took} ms to end"
    e2e_cleanup

    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    e2e_start_to_menu
    e2e_type 8
    e2e_wait_for "Colours (difficulty): 1"
    # Two colours, every setting accepted at once: the window is closed while the keys still wait
    # behind the cues.
    e2e_keys Space Enter Enter Enter Enter Enter Enter
    e2e_signal HUP
    e2e_wait_exit
    e2e_expect_status 129
    expect_same "$(tr -d '\r' < "$E2E_WORK/quendar.cfg" | tr '\n' ' ')" "9 12 14 2 1 8 5 " "the settings"
    e2e_cleanup

    # The window closed half way through the settings: the game ends there, nothing saved.
    e2e_init "$BIN" "$SRC"
    settings > "$E2E_WORK/quendar.cfg"
    e2e_start_to_menu
    e2e_type 8
    e2e_wait_for "Colours (difficulty): 1"
    e2e_keys Space Enter
    e2e_wait_for '"ON" colour #1:'
    e2e_signal HUP
    e2e_wait_exit
    e2e_expect_status 129
    expect_same "$(tr -d '\r' < "$E2E_WORK/quendar.cfg" | tr '\n' ' ')" "9 12 14 1 1 8 5 " "the settings"
}

e2e_cases "${3:-}"
