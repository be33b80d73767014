# The installed game: `cmake --install` into a fresh prefix gives today's layout, and the installed
# program started from an empty folder shows the installed instructions (menu choice 6), keeping no
# copy of them. Then as a desktop menu starts it (--user): its files go to the player's data folder,
# made on the first start, and the folder it was started in stays empty.
# Cases: empty_folder user
source "$(dirname "$0")/lib.sh"
SRC=$2

build=$(cd "$(dirname "$1")" && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/quendar-prefix.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
layout=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
[ "$layout" = "./bin/quendar ./share/man/man6/quendar.6 ./share/quendar/rules.txt " ] ||
    e2e_fail "the installed files are: $layout"

# Pages through the instructions to the main menu, checking the first page is the installed text.
read_instructions() {
    local heading i
    heading=$(head -n 1 "$E2E_SRC/rules.txt" | tr -d '\r' | sed 's/[[:space:]]*$//')
    e2e_type 6
    e2e_wait_for "How to play the game"
    e2e_expect_row 1 "$heading"
    e2e_screen_has "cannot be found" && e2e_fail "the installed instructions were not found"
    for ((i = 0; i < 20; i++)); do
        [ "$(e2e_row 24 | sed 's/[[:space:]]*$//')" = "Please enter a choice:" ] && return 0
        e2e_keys Enter
        sleep 0.2
    done
    e2e_fail "the instructions never led back to the menu"
}

# ---- From an empty folder ----
case_empty_folder() {
    e2e_init "$prefix/bin/quendar" "$SRC"
    trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
    e2e_start_to_menu
    read_instructions
    e2e_quit_from_menu
    [ "$(ls -A "$E2E_WORK")" = "quendar.cfg" ] || e2e_fail "files in the starting folder: $(ls -A "$E2E_WORK")"
}

# ---- As the desktop entry starts it: --user, with a home of its own ----
case_user() {
    e2e_init "$prefix/bin/quendar" "$SRC"
    trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
    home=$E2E_META/home
    mkdir -p "$home"
    start=$E2E_META/start-user
    printf '#!/bin/sh\nHOME="%s" XDG_DATA_HOME= exec "%s" --user\n' "$home" "$prefix/bin/quendar" > "$start"
    chmod +x "$start"
    E2E_BIN=$start
    e2e_start
    e2e_wait_for "DELUXE QUENDAR"
    [ -f "$home/.local/share/quendar/quendar.cfg" ] || e2e_fail "no quendar.cfg in the data folder: $(find "$home")"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    read_instructions
    e2e_quit_from_menu
    e2e_expect_workdir_empty
    [ "$(stat -c %a "$home/.local/share/quendar")" = 700 ] || e2e_fail "the data folder is open to others"
}

e2e_cases "${3:-}"
