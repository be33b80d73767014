# Game files as players keep them, in a real terminal: a named pipe under quendar.cfg holds nothing
# at start-up (the title comes up, and the first Ctrl-C ends the game), and a player who may write
# the shared top-ten table but not its folder (a folder of root's, as a shared install has it) gets
# the new entry saved into that very file, its old length kept.
source "$(dirname "$0")/lib.sh"

# ---- A pipe under quendar.cfg: the game starts on the defaults, at once ----
e2e_init "$@"
mkfifo "$E2E_WORK/quendar.cfg"
e2e_start_to_menu
e2e_keys C-c
e2e_wait_exit
e2e_expect_status 130
e2e_expect_restored
[ -p "$E2E_WORK/quendar.cfg" ] || e2e_fail "quendar.cfg is no longer the pipe it was"
[ "$(ls -A "$E2E_WORK")" = "quendar.cfg" ] || e2e_fail "files left beside the pipe: $(ls -A "$E2E_WORK")"
e2e_cleanup

# ---- Another user, a folder of root's, a table every player may write ----
e2e_init "$@"
player=nobody
group=nogroup
if ! setpriv --reuid="$player" --regid="$group" --clear-groups true 2> /dev/null; then
    # Continuous integration runs as root: there this part must run, never pass unseen.
    e2e_missing "the run as $player needs root and setpriv"
    e2e_pass
fi
# The player reaches the game and its folder, and may not write the folder.
chmod 755 "$E2E_ROOT"
mkdir "$E2E_ROOT/bin"
cp "$E2E_BIN" "$E2E_ROOT/bin/quendar"
chmod 755 "$E2E_ROOT/bin" "$E2E_ROOT/bin/quendar"
cat > "$E2E_META/as-player" << EOF
#!/bin/sh
exec setpriv --reuid=$player --regid=$group --clear-groups "$E2E_ROOT/bin/quendar" "\$@"
EOF
chmod 755 "$E2E_META/as-player"
E2E_BIN=$E2E_META/as-player

table() {  # the table of ten entries, levels 10 down to 1; the last name and score given
    local names=(Ann Bea Cid Dot Eve Fay Gus Hal Ida "$1") k
    for ((k = 0; k < 9; k++)); do printf '%s\r\n%d\r\n%d\r\n' "${names[k]}" $((10 - k)) $((90 - 10 * k)); done
    printf '%s\r\n1\r\n%s\r\n' "$1" "$2"
}
printf '9\r\n12\r\n14\r\n1\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
table Jan -1 > "$E2E_WORK/highsco1.sav"
# The table is rewritten in place (no temporary can be made in the folder): the new table is one
# byte shorter than the old, and that byte is blanked.
{ table Zed 0; printf ' '; } > "$E2E_META/highsco1.expected"
chmod 755 "$E2E_WORK"
chmod 644 "$E2E_WORK/quendar.cfg"
chmod 666 "$E2E_WORK/highsco1.sav"
inode=$(stat -c %i "$E2E_WORK/highsco1.sav")
if setpriv --reuid="$player" --regid="$group" --clear-groups touch "$E2E_WORK/probe" 2> /dev/null; then
    e2e_fail "the player can write the folder: the test would prove nothing"
fi

# A game quit at once scores 0, which beats the table's last entry of -1.
e2e_start_to_menu
e2e_type 1
e2e_wait_for "MOVE?"
e2e_type .
e2e_wait_for "Please enter your name, oh worthy one:"
e2e_type Zed
e2e_keys Enter
e2e_wait_for "GAME OVER"
e2e_screen_has "could not be saved" && e2e_fail "the table was not saved"
cmp -s "$E2E_META/highsco1.expected" "$E2E_WORK/highsco1.sav" ||
    e2e_fail "highsco1.sav holds: $(od -c "$E2E_WORK/highsco1.sav")"
[ "$(stat -c '%i %a %U' "$E2E_WORK/highsco1.sav")" = "$inode 666 root" ] ||
    e2e_fail "the table is not the same file any more: $(stat -c '%i %a %U' "$E2E_WORK/highsco1.sav")"
[ "$(ls -A "$E2E_WORK" | tr '\n' ' ')" = "highsco1.sav quendar.cfg " ] ||
    e2e_fail "the folder holds: $(ls -A "$E2E_WORK" | tr '\n' ' ')"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_quit_from_menu
e2e_pass
