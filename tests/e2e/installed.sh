# The installed game: `cmake --install` into an empty DESTDIR under /usr/local gives the whole
# layout, and the installed program started from an empty folder shows the installed instructions
# (menu choice 6), keeping no copy of them. Then as a desktop menu starts it (--user): its files go to
# the player's data folder, made on the first start, and the folder it was started in stays empty.
# Then as the installed desktop entry says, given an installed sample board: that board plays.
# Cases: empty_folder user desktop_board
source "$(dirname "$0")/lib.sh"
SRC=$2

build=$(cd "$(dirname "$1")" && pwd)
dest=$(mktemp -d "${TMPDIR:-/tmp}/quendar-destdir.XXXXXX")
trap 'rm -rf "$dest"' EXIT
prefix=$dest/usr/local
DESTDIR=$dest cmake --install "$build" --prefix /usr/local > "$dest.log" 2>&1 ||
    { cat "$dest.log" >&2; rm -f "$dest.log"; exit 1; }
rm -f "$dest.log"
layout=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
expected="./bin/quendar ./share/applications/org.quendar.quendar.desktop ./share/doc/quendar/changelog.gz \
./share/doc/quendar/copyright ./share/doc/quendar/examples/cross.brd ./share/doc/quendar/examples/three.brd \
./share/doc/quendar/examples/twotone.brd ./share/doc/quendar/examples/wildcat.brd \
./share/icons/hicolor/128x128/apps/org.quendar.quendar.png ./share/icons/hicolor/256x256/apps/org.quendar.quendar.png \
./share/icons/hicolor/48x48/apps/org.quendar.quendar.png ./share/icons/hicolor/scalable/apps/org.quendar.quendar.svg \
./share/man/man6/quendar.6.gz ./share/metainfo/org.quendar.quendar.metainfo.xml \
./share/mime/packages/org.quendar.quendar.xml ./share/quendar/rules.txt "
[ "$layout" = "$expected" ] || e2e_fail "the installed files are: $layout"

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
    trap 'e2e_cleanup; rm -rf "$dest"' EXIT
    e2e_start_to_menu
    read_instructions
    e2e_quit_from_menu
    [ "$(ls -A "$E2E_WORK")" = "quendar.cfg" ] || e2e_fail "files in the starting folder: $(ls -A "$E2E_WORK")"
}

# ---- As the desktop entry starts it: --user, with a home of its own ----
case_user() {
    e2e_init "$prefix/bin/quendar" "$SRC"
    trap 'e2e_cleanup; rm -rf "$dest"' EXIT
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

# ---- As the installed desktop entry starts it, with a sample board: that board, past the title ----
case_desktop_board() {
    e2e_init "$prefix/bin/quendar" "$SRC"
    trap 'e2e_cleanup; rm -rf "$dest"' EXIT
    local exec board=/usr/local/share/doc/quendar/examples/cross.brd
    exec=$(sed -n 's/^Exec=//p' "$prefix/share/applications/org.quendar.quendar.desktop")
    [ "$exec" = "/usr/local/bin/quendar --user %f" ] || e2e_fail "the desktop entry's Exec is '$exec'"
    home=$E2E_META/home
    mkdir -p "$home"
    start=$E2E_META/start-entry
    # The entry's command with the file for %f, both where DESTDIR put them.
    printf '#!/bin/sh\nHOME="%s" XDG_DATA_HOME= exec %s\n' "$home" "$dest${exec/\%f/$dest$board}" > "$start"
    chmod +x "$start"
    E2E_BIN=$start
    e2e_start
    e2e_wait_for "Cross"
    e2e_wait_for "Moves Used"
    e2e_screen_has "MAIN MENU" && e2e_fail "the board file did not open past the title"
    e2e_keys .
    e2e_wait_for "Press ENTER to continue"
    e2e_keys Enter
    e2e_wait_for "Please enter a choice:"
    e2e_quit_from_menu
    e2e_expect_workdir_empty
}

e2e_cases "${3:-}"
