# What the scripts of files rewritten in place share: each kind of file the game writes (the
# settings, a top-ten table, a board the designer writes over, an edited board's record written
# anew), laid out with a second hard link so that no temporary can take its place, the session that
# saves it, and its bytes before and after. Sourced after lib.sh.
E2E_ARGS=("$@")
REAL_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

settings_old='9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n'
settings_new='9\r\n12\r\n14\r\n2\r\n1\r\n8\r\n5\r\n'
table() {  # the table of ten entries, levels 10 down to 1; the last name and score given
    local names=(Ann Bea Cid Dot Eve Fay Gus Hal Ida "$1") k
    for ((k = 0; k < 9; k++)); do printf '%s\r\n%d\r\n%d\r\n' "${names[k]}" $((10 - k)) $((90 - 10 * k)); done
    printf '%s\r\n1\r\n%s\r\n' "$1" "$2"
}

# The file in the game's folder holds exactly one of the byte strings given (printf formats).
expect_one_of() {
    local file=$1 got want
    shift
    got=$(od -An -c "$E2E_WORK/$file")
    for want in "$@"; do
        [ "$got" = "$(printf "$want" | od -An -c)" ] && return 0
    done
    e2e_fail "$file holds neither its old bytes nor its new ones:$got"
}

# A fresh folder with the settings, the table and a board (its bytes given, else an older board),
# each with a second name in $LINKS.
LINKS=
fixtures() {
    printf "$settings_old" > "$E2E_WORK/quendar.cfg"
    table Jan -1 > "$E2E_WORK/highsco1.sav"
    printf "${1:-Older board\r\n11AB 100\r\n\r\n}" > "$E2E_WORK/cross.brd"
    LINKS=${2:-$E2E_ROOT/links}
    mkdir -p "$LINKS"
    for f in quendar.cfg highsco1.sav cross.brd; do ln "$E2E_WORK/$f" "$LINKS/$f"; done
}

# The session up to the save, for each kind of file; the save follows the last key.
to_save() {
    case $1 in
    settings)
        e2e_type 8
        e2e_wait_for "Colours (difficulty): 1"
        e2e_keys Space
        for _ in 1 2 3 4 5 6; do e2e_keys Enter; sleep 0.1; done
        e2e_keys Enter ;;
    table)
        e2e_type 1
        e2e_wait_for "MOVE?"
        e2e_type .
        e2e_wait_for "Please enter your name, oh worthy one:" 10
        e2e_type Zed
        e2e_keys Enter ;;
    designer)
        e2e_type 3
        e2e_wait_for "Please Enter the filename of your board:"
        e2e_type cross
        e2e_keys Enter
        e2e_wait_for "Please Enter the title of your board:"
        e2e_type Cross
        e2e_keys Enter
        e2e_wait_for "MOVE?"
        e2e_type a0a.
        e2e_wait_for "Writing to file" ;;
    record)
        e2e_load_board cross
        e2e_solve_board 0
        e2e_name_champion Bob "" ;;
    esac
}

# What each kind's file holds before and after its save (printf formats).
declare -A file=([settings]=quendar.cfg [table]=highsco1.sav [designer]=cross.brd [record]=cross.brd)
declare -A old=([settings]=$settings_old [designer]='Older board\r\n11AB 100\r\n\r\n'
                [record]='Cross\n11A[A 100\n\n')
declare -A new=([settings]=$settings_new [designer]='Cross\r\n11A[A 100\r\n\r\n \r\n\r\n'
                [record]='Cross\r\n11A[A 1    Bob                 ')
# The tables as printf formats: each byte as \xNN. The new one is a byte shorter, and that byte is
# blanked.
as_format() { od -An -v -tx1 | tr -s ' \n' ' ' | sed 's/ \([0-9a-f][0-9a-f]\)/\\x\1/g; s/ $//'; }
old[table]=$(table Jan -1 | as_format)
new[table]="$(table Zed 0 | as_format) "


# True when the game PID stays stopped for strace in one and the same system call for 0.2 s.
held_up() {
    local status call
    status=$(cat "/proc/$1/status") && call=$(cat "/proc/$1/syscall") || return 1
    [[ $status == *"tracing stop"* ]] || { sleep 0.01; return 1; }
    sleep 0.2
    [[ $(cat "/proc/$1/status") == *"tracing stop"* ]] && [ "$(cat "/proc/$1/syscall")" = "$call" ]
}

# Each "KIND CALL WHEN" given: the save of that kind under strace, its system call CALL held up (WHEN:
# delay_enter before the call runs, delay_exit after it), and a kill -9 while it is held; the file
# must then hold its old bytes or its new ones, the same under both names.
kill_runs() {
    local run kind call when game i
    if ! command -v strace > /dev/null; then
        e2e_missing "the kills during a rewrite need strace"
        e2e_pass
    fi
    for run in "$@"; do
        read -r kind call when <<< "$run"
        e2e_init "${E2E_ARGS[@]}"
        fixtures "${old[$kind]}"
        cat > "$E2E_META/traced" << END
#!/bin/sh
exec strace -o /dev/null -e trace=$call -e inject=$call:$when=3000000 "$REAL_BIN" "\$@"
END
        chmod 755 "$E2E_META/traced"
        E2E_BIN=$E2E_META/traced
        e2e_start_to_menu
        to_save "$kind"
        game=$(pgrep -P "$(e2e_pid)")
        [ -n "$game" ] || e2e_fail "$kind: no game under strace"
        # Held up in the system call: strace stops the game for a moment at every call it makes, and
        # for seconds at CALL alone.
        for ((i = 0; i < 250; i++)); do
            held_up "$game" && break
        done
        held_up "$game" || e2e_fail "$kind: the save was not held up"
        kill -9 "$game"
        # The game, killed, runs no more of its own code; strace would hold its exit until the delay
        # is over, so strace goes too.
        kill -9 "$(e2e_pid)"
        e2e_wait_exit
        expect_one_of "${file[$kind]}" "${old[$kind]}" "${new[$kind]}"
        cmp -s "$E2E_WORK/${file[$kind]}" "$LINKS/${file[$kind]}" || e2e_fail "$kind: the two names differ"
        echo "killed in $call ($when) of the $kind save: $(od -An -c "$E2E_WORK/${file[$kind]}" | head -1)"
        e2e_cleanup
    done
}
