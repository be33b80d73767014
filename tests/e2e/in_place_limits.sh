# Files rewritten in place, in a real terminal, under the system's limits: with ulimit -f 0 nothing
# of any kind of file is written and the screen says so; on a full disk whose space another process
# takes as soon as it is free, the rewrite goes over the old bytes and needs no room the disk has
# lost, so a longer table and the settings are saved whole, with no byte of the old file lost.
# Cases: ulimit_settings ulimit_table ulimit_designer ulimit_record full_disk
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_in_place.sh"
# ---- ulimit -f 0: nothing of the file KIND is written, and the player is told ----
declare -A told=([settings]="The settings could not be saved to quendar.cfg; they hold until you quit."
                 [table]="The top ten list could not be saved . . ."
                 [designer]="The board was NOT saved: cross.brd could not be written."
                 [record]="Your record could NOT be saved: cross.brd could not be written.")
unwritable() {
    local kind=$1
    e2e_init "${E2E_ARGS[@]}"
    fixtures "${old[$kind]}"
    E2E_GAME_LIMITS="ulimit -f 0"
    e2e_start_to_menu
    to_save "$kind"
    e2e_wait_for "${told[$kind]}" 10
    expect_one_of "${file[$kind]}" "${old[$kind]}"
    [ "$(ls -A "$E2E_WORK" | tr '\n' ' ')" = "cross.brd highsco1.sav quendar.cfg " ] ||
        e2e_fail "$kind: the folder holds: $(ls -A "$E2E_WORK" | tr '\n' ' ')"
    e2e_signal TERM
    e2e_wait_exit
    unset E2E_GAME_LIMITS
}
case_ulimit_settings() { unwritable settings; }
case_ulimit_table() { unwritable table; }
case_ulimit_designer() { unwritable designer; }
case_ulimit_record() { unwritable record; }

# ---- A full disk whose space another process takes as soon as it is freed ----
case_full_disk() {
    e2e_init "${E2E_ARGS[@]}"
    if ! mount -t tmpfs -o size=256k tmpfs "$E2E_WORK" 2> /dev/null; then
        e2e_missing "a small disk of its own needs root and tmpfs"
        return
    fi
    trap 'kill "$taker" 2> /dev/null; wait 2> /dev/null; umount -l "$E2E_WORK"; e2e_cleanup' EXIT
    fixtures "" "$E2E_WORK/links"
    # The taker fills whatever room there is, again and again.
    (while :; do cat /dev/zero >> "$LINKS/taken" 2> /dev/null; sleep 0.01; done) &
    taker=$!
    for ((i = 0; i < 250; i++)); do
        [ "$(df --output=avail "$E2E_WORK" | tail -1 | tr -d ' ')" = 0 ] && break
        sleep 0.02
    done
    [ "$(df --output=avail "$E2E_WORK" | tail -1 | tr -d ' ')" = 0 ] || e2e_fail "the disk is not full"
    e2e_start_to_menu
    # The table: a longer name makes the file longer than it was, within the room the old file holds.
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "Please enter your name, oh worthy one:" 10
    e2e_type "Zedekiah Longname"
    e2e_keys Enter
    e2e_wait_for "GAME OVER" 10
    e2e_screen_has "could not be saved" && e2e_fail "the table was not saved in its own room"
    expect_one_of highsco1.sav "$(table "Zedekiah Longname" 0 | as_format)"
    cmp -s "$E2E_WORK/highsco1.sav" "$LINKS/highsco1.sav" || e2e_fail "the table's two names differ"
    e2e_wait_for "Press ENTER to continue . . ."
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
    # The settings: the same length, so the new ones go over the old bytes and need no room.
    to_save settings
    e2e_wait_for "MAIN MENU"
    e2e_screen_has "could not be saved" && e2e_fail "the settings were not saved in their own room"
    expect_one_of quendar.cfg "$settings_new"
    e2e_signal TERM
    e2e_wait_exit
    kill "$taker"
    wait "$taker" 2> /dev/null
    umount -l "$E2E_WORK"
    trap e2e_cleanup EXIT
}

e2e_cases "${3:-}"
