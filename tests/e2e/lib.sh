# End-to-end helpers: run the real game binary in a real terminal emulator (tmux) and look at it.
# Source this from a test script that ctest runs as `bash script.sh <quendar-binary> <source-dir>`:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"                 # binary, source dir; makes a fresh scratch area, cleans up on exit
#   e2e_start                     # the game in a fresh, empty working directory, 80 x 25
#   e2e_wait_for "DELUXE QUENDAR"
#   e2e_keys Enter                # tmux key names: Enter Escape Up C-c F1 ... or single characters
#   e2e_wait_exit                 # waits for the process to end
#   e2e_expect_status 0
#   e2e_expect_restored
#   e2e_pass
#
# Every test gets a tmux server of its own (its own socket), so tests may run side by side and never
# touch a tmux session of the person running them. The pane stays open after the game ends, so its
# final state can still be inspected.
#
# Functions (all fail the test through e2e_fail, which prints the screen, when something is wrong):
#   e2e_init BIN SRC        store the binary and source dir; make $E2E_WORK (the game's working
#                           directory, empty) and $E2E_META (status files, outside $E2E_WORK),
#                           after ending the tmux server and removing the folders of any game
#                           before it in the same script.
#   e2e_copy_rules          copy the shipped rules.txt from SRC into $E2E_WORK.
#   e2e_start [COLS ROWS]   start the game in $E2E_WORK in a detached session of COLS x ROWS
#                           (default 80 x 25), status line off. Records the terminal settings before
#                           the game starts and after it ends, and the game's exit status and pid.
#                           With E2E_GAME_LIMITS set (say "ulimit -f 0"), that shell command runs
#                           just before the game, for the game alone.
#   e2e_keys KEY...         tmux send-keys with key names (Enter, Escape, BSpace, Up, F1, C-c, "a").
#   e2e_type TEXT           send TEXT literally, character by character as typed.
#   e2e_screen              print the screen as plain text (25 lines).
#   e2e_screen_e            print the screen with its colour and attribute escapes (capture-pane -e).
#   e2e_row N               print screen row N (from 1), plain.
#   e2e_screen_has TEXT     true when TEXT is on the screen (a TEXT ending in blanks also matches
#                           at the end of a row, whose trailing blanks the capture drops).
#   e2e_wait_for TEXT [S]   wait up to S seconds (default 5) until TEXT is on the screen.
#   e2e_wait_gone TEXT [S]  wait until TEXT is no longer on the screen.
#   e2e_expect_text TEXT    fail unless TEXT is on the screen now.
#   e2e_expect_row N TEXT   fail unless row N, trailing blanks removed, is exactly TEXT.
#   e2e_pid                 print the game's process id (waits until it is known).
#   e2e_signal SIG          send signal SIG (TERM, HUP, INT, ...) to the game process.
#   e2e_resize COLS ROWS    resize the terminal window.
#   e2e_running             true while the game process is still alive.
#   e2e_wait_stopped [S]    wait until the game is stopped (after e2e_keys C-z or e2e_signal STOP).
#   e2e_expect_restored_while_stopped  fail unless, while stopped, the terminal is on its main
#                           screen with the cursor shown, mouse reports off and the termios settings
#                           of before.
#   e2e_expect_screen_back WHEN  fail unless the terminal shows its main screen, the cursor and no
#                           mouse reports (WHEN, as "after the game", names the moment in the message).
#   e2e_expect_mouse on|off WHEN  fail unless the pane's mouse reports are all on, or all off.
#   e2e_resume              continue the stopped game in the foreground, as a shell's fg does.
#   e2e_wait_exit [S]       wait up to S seconds (default 5) for the game to end.
#   e2e_status              print the game's exit status (after e2e_wait_exit); 128+n if killed by n.
#   e2e_expect_status N     fail unless the exit status is N.
#   e2e_expect_restored     fail unless the terminal is back as before: main screen (alternate_on 0),
#                           cursor shown (cursor_flag 1), mouse reports off (no mouse mode flag),
#                           termios settings identical (stty -g before and after), and text written
#                           afterwards carries no colour or attribute.
#   e2e_mouse_flags         print the pane's mouse modes: "any standard sgr", each 0 or 1.
#   e2e_output_flow off|on  stop or restart the output on the game's terminal, as XOFF and XON do.
#   e2e_start_to_menu       e2e_start, then past the title to the main menu's prompt.
#   e2e_start_at_menu BIN SRC  the same for a fresh game: e2e_cleanup and e2e_init BIN SRC first.
#   e2e_quit_from_menu      from the main menu: 0, the farewell, ENTER; expects status 0 and the
#                           terminal restored.
#   e2e_expect_workdir_empty  fail unless the game's working directory holds no file at all.
#   e2e_load_board FILE [TEXT [LISTED]]  from the main menu, choice 5: FILE typed at its prompt
#                           (after checking that the listing above it shows LISTED) and ENTER, then
#                           waits for TEXT on the board (default "MOVE?").
#   e2e_solve_board KEYS [TEXT [S]]  on a board that KEYS solve with a new record: KEYS typed, then
#                           waits for TEXT (when given: what the solved board says on the way) and
#                           up to S seconds (default 5) for the new champion's name prompt.
#   e2e_name_champion NAME [TEXT]  at that prompt: NAME and ENTER, then waits for TEXT (default the
#                           ENTER prompt; "" none).
#   e2e_play_board FILE KEYS NAME  the three in turn: a saved board loaded, solved and its champion named.
#   e2e_missing WHAT        a part of the test this machine cannot run (WHAT says what it lacks):
#                           under CI the test fails; elsewhere a note, and the caller leaves it out.
#   e2e_fail MESSAGE        print MESSAGE and the screen, end the test with status 1.
#   e2e_pass                print a success line and end the test with status 0.
#   e2e_cleanup             kill the tmux server and remove the scratch area (runs on exit by itself).
#   e2e_tmux ARG...         any tmux command on the test's own server (session name: game).
#   e2e_cases CASE          a script of cases (its line "# Cases: A B ...", each a function case_A
#                           ...): runs the case CASE, or with CASE empty every case in turn, each
#                           from a fresh scratch area; then e2e_pass.
#
# Several games in one script: e2e_init "$@" again before the next e2e_start (it ends the one before).
#
# Variables: E2E_BIN, E2E_SRC, E2E_WORK (game's cwd), E2E_META, E2E_SOCK (tmux -L name),
# E2E_GAME_LIMITS (optional, see e2e_start).

set -u

E2E_END_MARK='@@E2E-END@@'

e2e_tmux() { tmux -L "$E2E_SOCK" "$@"; }

e2e_init() {
    if [ $# -lt 2 ]; then
        echo "usage: $0 <quendar-binary> <source-dir>" >&2
        exit 2
    fi
    E2E_BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    E2E_SRC=$(cd "$2" && pwd)
    [ -x "$E2E_BIN" ] || { echo "e2e: no binary at $E2E_BIN" >&2; exit 2; }
    command -v tmux > /dev/null || { echo "e2e: tmux is not installed" >&2; exit 2; }
    e2e_cleanup  # a game before this one in the same script leaves neither its server nor its folder
    E2E_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/quendar-e2e.XXXXXX")
    E2E_WORK=$E2E_ROOT/work
    E2E_META=$E2E_ROOT/meta
    mkdir -p "$E2E_WORK" "$E2E_META"
    E2E_SOCK=quendar-e2e-$$-$RANDOM
    E2E_SESSION=game
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    if [ -n "${E2E_SOCK:-}" ]; then
        tmux -L "$E2E_SOCK" kill-server > /dev/null 2>&1 || true
        rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCK"  # the socket the server leaves behind
    fi
    if [ -n "${E2E_ROOT:-}" ] && [ -d "$E2E_ROOT" ]; then
        chmod -R u+rwx "$E2E_ROOT" 2> /dev/null || true
        rm -rf "$E2E_ROOT"
    fi
}

e2e_copy_rules() { cp "$E2E_SRC/rules.txt" "$E2E_WORK/rules.txt"; }

e2e_start() {
    local cols=${1:-80} rows=${2:-25}
    local conf=$E2E_META/tmux.conf runner=$E2E_META/run.sh
    cat > "$conf" <<'EOF'
set -g status off
set -g remain-on-exit on
set -g default-terminal "tmux-256color"
set -g escape-time 0
set -g history-limit 0
EOF
    # The runner records the terminal settings around the game, the game's pid (the inner shell
    # execs the game, so its pid is the game's) and exit status, then prints an end mark and stays,
    # so that the pane keeps the state the game left behind (no core file is ever written). It runs the game as a shell with job
    # control does (its own process group in the foreground); when the game stops (Ctrl-Z), the
    # runner notes it and waits for e2e_resume to bring it back with fg.
    cat > "$runner" <<EOF
set -m
ulimit -c 0
cd "$E2E_WORK" || exit 99
stty -g > "$E2E_META/stty.before"
sh -c 'echo \$\$ > "$E2E_META/pid.tmp" && mv "$E2E_META/pid.tmp" "$E2E_META/pid" && ${E2E_GAME_LIMITS:+$E2E_GAME_LIMITS && }exec "\$0"' "$E2E_BIN"
status=\$?
while [ -n "\$(jobs -s)" ]; do
    stty -g > "$E2E_META/stty.stopped"
    touch "$E2E_META/stopped"
    while [ ! -e "$E2E_META/resume" ]; do sleep 0.05; done
    rm -f "$E2E_META/resume" "$E2E_META/stopped"
    fg > /dev/null
    status=\$?
done
echo \$status > "$E2E_META/status.tmp"
stty -g > "$E2E_META/stty.after"
mv "$E2E_META/status.tmp" "$E2E_META/status"
printf '%s\\n' '$E2E_END_MARK'
exec sleep 100000
EOF
    rm -f "$E2E_META/pid" "$E2E_META/status" "$E2E_META/stty.before" "$E2E_META/stty.after"
    e2e_tmux -f "$conf" new-session -d -s "$E2E_SESSION" -x "$cols" -y "$rows" "bash --norc --noprofile $runner" \
        || e2e_fail "tmux could not start"
    e2e_tmux resize-window -t "$E2E_SESSION" -x "$cols" -y "$rows" > /dev/null 2>&1 || true
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }

e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }

e2e_screen_e() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }

e2e_row() { e2e_screen | sed -n "${1}p"; }

# True when TEXT is on the screen. Capture drops the blanks at the end of a row, so a TEXT that ends
# in blanks also counts when the rest of it ends a row.
e2e_screen_has() {
    local text=$1 screen line trimmed
    trimmed=${text%"${text##*[! ]}"}
    screen=$(e2e_screen)
    [[ $screen == *"$text"* ]] && return 0
    [ "$trimmed" != "$text" ] || return 1
    while IFS= read -r line; do
        [[ $line == *"$trimmed" ]] && return 0
    done <<< "$screen"
    return 1
}

# The waits look every 20 ms: the game's own pauses set the pace of a script, and a slower look
# would add its half to every step.
e2e_wait_for() {
    local text=$1 limit=${2:-5} i
    for ((i = 0; i < limit * 50; i++)); do
        e2e_screen_has "$text" && return 0
        sleep 0.02
    done
    e2e_fail "timed out waiting for: $text"
}

e2e_wait_gone() {
    local text=$1 limit=${2:-5} i
    for ((i = 0; i < limit * 50; i++)); do
        e2e_screen_has "$text" || return 0
        sleep 0.02
    done
    e2e_fail "timed out waiting for this to go: $text"
}

e2e_expect_text() { e2e_screen_has "$1" || e2e_fail "not on the screen: $1"; }

e2e_expect_row() {
    local got
    got=$(e2e_row "$1" | sed 's/[[:space:]]*$//')
    [ "$got" = "$2" ] || e2e_fail "row $1 is '$got', expected '$2'"
}

e2e_pid() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ -s "$E2E_META/pid" ] && { cat "$E2E_META/pid"; return 0; }
        sleep 0.05
    done
    e2e_fail "the game never started"
}

e2e_signal() { kill -s "$1" "$(e2e_pid)"; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"; }

e2e_running() { [ ! -e "$E2E_META/status" ]; }

# Waits up to LIMIT seconds for the runner's file NAME in $E2E_META, else fails with WHAT.
e2e_wait_meta() {
    local name=$1 limit=$2 what=$3 i
    for ((i = 0; i < limit * 50; i++)); do
        [ -e "$E2E_META/$name" ] && return 0
        sleep 0.02
    done
    e2e_fail "the game did not $what within ${limit}s"
}

e2e_wait_stopped() { e2e_wait_meta stopped "${1:-5}" stop; }

e2e_mouse_flags() { e2e_tmux display -p -t "$E2E_SESSION" '#{mouse_any_flag} #{mouse_standard_flag} #{mouse_sgr_flag}'; }

e2e_output_flow() {
    local tty
    tty=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_tty}')
    perl -MPOSIX -e 'open(my $t, "+<", $ARGV[0]) or die;
                     POSIX::tcflow(fileno($t), $ARGV[1] eq "off" ? POSIX::TCOOFF() : POSIX::TCOON()) or die' "$tty" "$1"
}

e2e_expect_mouse() {
    local flags want="0 0 0"
    [ "$1" = on ] && want="1 1 1"
    flags=$(e2e_mouse_flags)
    [ "$flags" = "$want" ] || e2e_fail "mouse reports not $1 $2: any standard sgr = $flags"
}

e2e_expect_screen_back() {
    local flags
    flags=$(e2e_tmux display -p -t "$E2E_SESSION" '#{alternate_on} #{cursor_flag}')
    [ "$flags" = "0 1" ] || e2e_fail "terminal not restored $1: alternate_on cursor_flag = $flags"
    e2e_expect_mouse off "$1"
}

e2e_expect_restored_while_stopped() {
    e2e_expect_screen_back "while stopped"
    cmp -s "$E2E_META/stty.before" "$E2E_META/stty.stopped" ||
        e2e_fail "terminal settings while stopped: $(cat "$E2E_META/stty.before") -> $(cat "$E2E_META/stty.stopped")"
}

e2e_resume() { touch "$E2E_META/resume"; }

e2e_wait_exit() { e2e_wait_meta status "${1:-5}" end; }

e2e_status() { cat "$E2E_META/status"; }

e2e_expect_status() {
    local got
    got=$(e2e_status)
    [ "$got" = "$1" ] || e2e_fail "exit status $got, expected $1"
}

e2e_expect_restored() {
    e2e_wait_for "$E2E_END_MARK" 3
    e2e_expect_screen_back "after the game"
    cmp -s "$E2E_META/stty.before" "$E2E_META/stty.after" ||
        e2e_fail "terminal settings differ: $(cat "$E2E_META/stty.before") -> $(cat "$E2E_META/stty.after")"
    # The end mark is printed after the game: no colour or attribute may still be in force on it.
    local line params p n fg= bg= attrs=
    line=$(e2e_screen_e | grep -F -- "$E2E_END_MARK" | head -n 1)
    line=${line%%"$E2E_END_MARK"*}
    while read -r params; do
        params=${params#$'\e['}
        params=${params%m}
        [ -z "$params" ] && params=0
        IFS=';' read -ra p <<< "$params"
        for n in "${p[@]}"; do
            case $n in
            0 | '') fg= bg= attrs= ;;
            39) fg= ;;
            49) bg= ;;
            22 | 23 | 24 | 25 | 27 | 28 | 29) attrs=${attrs//"<$((n - 20))>"/} ;;
            3? | 9?) fg=$n ;;
            4? | 10?) bg=$n ;;
            *) attrs="$attrs<$n>" ;;
            esac
        done
    done < <(grep -o $'\e\\[[0-9;]*m' <<< "$line")
    [ -z "$fg$bg$attrs" ] ||
        e2e_fail "colours or attributes still set after the game ended (fg=$fg bg=$bg attrs=$attrs)"
    return 0
}

# The game started in the folder as it stands, past the title to the main menu's prompt.
e2e_start_to_menu() {
    e2e_start
    e2e_wait_for "DELUXE QUENDAR"
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    e2e_wait_for "Please enter a choice:"
}

# A fresh game of BIN (source tree SRC) in a fresh folder, past the title to the main menu.
e2e_start_at_menu() {
    e2e_cleanup
    e2e_init "$1" "$2"
    e2e_start_to_menu
}

# From the main menu: choice 0, the farewell and its ENTER; the game must end with status 0 and leave
# the terminal restored.
e2e_quit_from_menu() {
    e2e_type 0
    e2e_wait_for "Thank you for playing."
    e2e_keys Enter
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_restored
}

# "Load a board, solve it, name the champion", in its three steps (see the list above).
E2E_CHAMPION_PROMPT="Please Enter your name, oh brave one:"

e2e_load_board() {
    e2e_type 5
    e2e_wait_for "Please Enter the filename of the board you wish to load:"
    [ -z "${3:-}" ] || e2e_expect_text "$3"
    e2e_type "$1"
    e2e_keys Enter
    e2e_wait_for "${2:-MOVE?}"
}

e2e_solve_board() {
    e2e_type "$1"
    [ -z "${2:-}" ] || e2e_wait_for "$2" "${3:-5}"
    e2e_wait_for "$E2E_CHAMPION_PROMPT" "${3:-5}"
}

e2e_name_champion() {
    local after=${2-Press ENTER to continue . . .}
    e2e_type "$1"
    e2e_keys Enter
    [ -z "$after" ] || e2e_wait_for "$after"
}

e2e_play_board() {
    e2e_load_board "$1"
    e2e_solve_board "$2"
    e2e_name_champion "$3"
}

e2e_expect_workdir_empty() {
    local left
    left=$(ls -A "$E2E_WORK")
    [ -z "$left" ] || e2e_fail "the game left files in its working directory: $left"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${E2E_SOCK:-}" ] && tmux -L "$E2E_SOCK" has-session -t "${E2E_SESSION:-game}" 2> /dev/null; then
        echo "---- screen ----" >&2
        e2e_screen >&2
        echo "----------------" >&2
    fi
    exit 1
}

e2e_missing() {
    [ -z "${CI:-}" ] || e2e_fail "$1: required under CI"
    echo "NOTE: $1; that part was left out"
}

e2e_cases() {
    local want=$1 c ran=
    local -a cases
    read -ra cases <<< "$(sed -n 's/^# Cases: //p' "$0" | head -n 1)"
    for c in "${cases[@]}"; do
        [ -z "$want" ] || [ "$want" = "$c" ] || continue
        "case_$c"
        e2e_cleanup
        ran=1
    done
    [ -n "$ran" ] || { echo "usage: $0 <quendar-binary> <source-dir> [${cases[*]}]" >&2; exit 2; }
    e2e_pass
}

e2e_pass() {
    echo "PASS: $(basename "$0")"
    exit 0
}
