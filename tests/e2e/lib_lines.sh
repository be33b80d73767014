# Helpers for the line mode's end-to-end runs (sourced after lib.sh): when the game waits for a key,
# and a player that knows nothing but the lines the game says.
#
#   lines_awaits_key PID    true while the game waits for a key: blocked in poll() without a time
#                           limit, as the back ends wait for input (a timed wait has one)
#   lines_wait_key PID      wait until the game waits for a key or has ended
#   lines_rchar PID         the bytes the game has read so far (its keys among them)
#   lines_wait_read PID N   wait until the game has read N bytes in all, or has ended
#   lines_player_init       a fresh player for the tour below
#   lines_decide            from the lines said since the last answer (LINES_NEW, an array), the line
#                           the player types next (LINES_ANSWER), or e2e_fail when it has none
#
# The tour: a practice game played by its hints to level 3 and left with "."; a normal game whose
# first board is solved from the lit lights alone, left with "." to a top-ten entry; a board designed
# and saved ("liner", presses A and H); that board played back and solved, for its record; the top
# ten, which must show the entry; every page of the instructions; the settings with the first ON
# colour changed once (light blue to light green); then the farewell.

lines_awaits_key() {
    local call nr timeout
    call=$(cat "/proc/$1/syscall" 2> /dev/null) || return 1
    read -r nr _ _ timeout _ <<< "$call"
    [ "$nr" = 7 ] && [ "${timeout: -8}" = ffffffff ]
}

lines_wait_key() {
    local i
    for ((i = 0; i < 1500; i++)); do
        [ -d "/proc/$1" ] || return 0
        lines_awaits_key "$1" && return 0
        sleep 0.02
    done
    e2e_fail "the game never came to wait for a key"
}

lines_rchar() { sed -n 's/^rchar: //p' "/proc/$1/io" 2> /dev/null; }

lines_wait_read() {
    local i got
    for ((i = 0; i < 1500; i++)); do
        got=$(lines_rchar "$1")
        [ -n "$got" ] || return 0
        [ "$got" -ge "$2" ] && return 0
        sleep 0.02
    done
    e2e_fail "the game never read what was typed"
}

# The poll() that waits for a key is system call 7 on x86_64 alone.
lines_can_watch() { [ "$(uname -m)" = x86_64 ]; }

LINES_LABELS=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789

lines_player_init() {
    LINES_MENU=(2 1 3 5 7 6 8 0)  # the menu's choices, in turn
    LINES_MODE=title
    LINES_HINT=
    LINES_LEVEL=0
    LINES_PRESSES=()  # saved-board play: the presses still to make
    LINES_SEEN_ENTRY=
    declare -gA LINES_LIT=()
}

# The lights as the lines tell them: "Lights on: A colour 1, ...", "All lights off", or a change
# "A colour 1, B off, ...".
lines_track() {
    local line=$1 item label
    case $line in
    "All lights off") LINES_LIT=() ;;
    "Lights on: "*)
        LINES_LIT=()
        line=${line#"Lights on: "}
        ;;
    esac
    [[ $line =~ ^[A-Z0-9]\ (colour\ [1-3]|off)(,\ [A-Z0-9]\ (colour\ [1-3]|off))*$ ]] || return 0
    IFS=',' read -ra items <<< "$line"
    for item in "${items[@]}"; do
        item=${item# }
        label=${item%% *}
        if [ "${item#* }" = off ]; then unset "LINES_LIT[$label]"; else LINES_LIT[$label]=1; fi
    done
}

# The light whose press, with its neighbours, lit exactly the lights that are on (a board one press
# deep); nothing when there is none.
lines_one_press() {
    local i c n size whole
    for ((i = 0; i < 36; i++)); do
        [ -n "${LINES_LIT[${LINES_LABELS:i:1}]:-}" ] || continue
        c=$((i % 6)) size=1 whole=1
        for n in $((i - 6)) $((i + 6)) $((c > 0 ? i - 1 : -1)) $((c < 5 ? i + 1 : -1)); do
            ((n >= 0 && n < 36)) || continue
            size=$((size + 1))
            [ -n "${LINES_LIT[${LINES_LABELS:n:1}]:-}" ] || whole=0
        done
        if [ "$whole" = 1 ] && [ "$size" -eq "${#LINES_LIT[@]}" ]; then
            printf '%s' "${LINES_LABELS:i:1}"
            return 0
        fi
    done
}

# The prompt a line is, if any: the last one said is the one the game waits on.
lines_prompt_of() {
    case $1 in
    "Please enter a choice:"*) echo menu ;;
    "Please Enter the filename of your board:" | "Please Enter the filename of the board you wish to load:") echo file ;;
    "Please Enter the title of your board:") echo title ;;
    "Please enter your name, oh worthy one:" | "Please Enter your name, oh brave one:") echo name ;;
    "Press SPACE to change an option"*) echo settings ;;
    "Press ENTER to continue"*) echo enter ;;
    "MOVE?") echo move ;;
    esac
}

lines_decide() {
    local line said= prompt= this
    for line in "${LINES_NEW[@]}"; do
        line=${line%$'\r'}
        lines_track "$line"
        case $line in
        "Hint: "*) LINES_HINT=${line#"Hint: "} ;;
        "Level: "*) LINES_LEVEL=${line#"Level: "} ;;
        *Liner*) [ "$LINES_MODE" = topten ] && LINES_SEEN_ENTRY=1 ;;
        esac
        this=$(lines_prompt_of "$line")
        [ -z "$this" ] || prompt=$this
        said+=$line$'\n'
    done
    LINES_ANSWER=
    case $prompt in
    menu)
        [ "$LINES_MODE" != topten ] || [ -n "$LINES_SEEN_ENTRY" ] || e2e_fail "the top ten did not say the entry"
        [ ${#LINES_MENU[@]} -gt 0 ] || e2e_fail "the menu came back after the tour"
        LINES_ANSWER=${LINES_MENU[0]}
        LINES_MENU=("${LINES_MENU[@]:1}")
        case $LINES_ANSWER in
        1) LINES_MODE=normal ;; 2) LINES_MODE=practice ;; 3) LINES_MODE=designer ;;
        5) LINES_MODE=saved LINES_PRESSES=(A H) ;; 6) LINES_MODE=instructions ;; 7) LINES_MODE=topten ;;
        8) LINES_MODE=settings ;; 0) LINES_MODE=farewell ;;
        esac
        LINES_LEVEL=0
        return 0
        ;;
    file) LINES_ANSWER=liner && return 0 ;;
    title) LINES_ANSWER="Line Board" && return 0 ;;
    name) LINES_ANSWER=Liner && return 0 ;;
    settings) LINES_ANSWER=" " && return 0 ;;  # the next colour, and ENTER takes it
    enter) return 0 ;;
    esac
    case $LINES_MODE in
    practice)
        if [ "$LINES_LEVEL" -ge 3 ]; then LINES_ANSWER=.; else LINES_ANSWER=$LINES_HINT; fi
        ;;
    normal)
        if [ "$LINES_LEVEL" -ge 2 ]; then
            LINES_ANSWER=.
        else
            LINES_ANSWER=$(lines_one_press)
            [ -n "$LINES_ANSWER" ] || e2e_fail "no one press makes the lights that are on: ${!LINES_LIT[*]}"
        fi
        ;;
    designer)
        if [ "$LINES_LEVEL" = designed ]; then LINES_ANSWER=.; else LINES_ANSWER=AH LINES_LEVEL=designed; fi
        ;;
    saved)
        [ ${#LINES_PRESSES[@]} -gt 0 ] || e2e_fail "the saved board was not solved by its own presses"
        LINES_ANSWER=${LINES_PRESSES[0]}
        LINES_PRESSES=("${LINES_PRESSES[@]:1}")
        ;;
    settings) ;;  # ENTER takes each setting as it is
    *) e2e_fail "the player does not know what to type after: $said" ;;
    esac
}
