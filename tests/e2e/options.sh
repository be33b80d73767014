# The options that change what the player sees and hears, in a real terminal. --silent: the game's
# sound output is pointed (ALSA_CONFIG_PATH) at a device that records into a file; without the option
# the title's ENTER cue is recorded, with it no device is opened at all (no file appears).
# --patterns: with three colours, the wildcat designer sets one light to each state, and the screen's
# characters alone tell the four states apart; a saved board's colour swatches show the same glyphs.
source "$(dirname "$0")/lib.sh"

# A starter for the game (E2E_BIN, as e2e_init found it) with the sound library pointed at a
# recording device, and these options.
starter() {
    local path=$E2E_META/start
    cat > "$E2E_META/asound.conf" <<EOF
pcm.default {
  type file
  slave { pcm { type null } }
  file "$E2E_META/sound.raw"
  format "raw"
}
EOF
    printf '#!/bin/sh\nALSA_CONFIG_PATH="%s" exec "%s" %s\n' "$E2E_META/asound.conf" "$E2E_BIN" "$*" > "$path"
    chmod +x "$path"
    E2E_BIN=$path
}

has_sound_library() {
    local dir
    for dir in /lib /usr/lib /lib64 /usr/lib64 /usr/lib/*-linux-gnu /lib/*-linux-gnu; do
        [ -e "$dir/libasound.so.2" ] && return 0
    done
    return 1
}

# Title, ENTER (its cue), the menu, and out through the farewell.
title_to_farewell() {
    e2e_start_to_menu
    e2e_quit_from_menu
}

# ---- --silent ----
if has_sound_library; then
    e2e_init "$@"
    starter
    title_to_farewell
    [ -s "$E2E_META/sound.raw" ] || e2e_fail "without --silent the cue was not played into the recording device"
    e2e_cleanup

    for option in -s --silent; do
        e2e_init "$@"
        starter "$option"
        title_to_farewell
        [ -e "$E2E_META/sound.raw" ] && e2e_fail "$option: the sound device was opened"
        e2e_cleanup
    done
else
    e2e_missing "the sound library (libasound.so.2) is needed to show --silent"
fi

# ---- --patterns ----
e2e_init "$@"
starter -p
printf '9\r\n12\r\n14\r\n3\r\n1\r\n8\r\n5\r\n' > "$E2E_WORK/quendar.cfg"
e2e_start_to_menu
e2e_type 4
e2e_wait_for "Please Enter the filename of your board:"
e2e_type "looks"
e2e_keys Enter
e2e_wait_for "Please Enter the title of your board:"
e2e_wait_for "░A░   ░B░   ░C░   ░D░   ░E░   ░F░"
e2e_expect_row 7 "                      │ ░A░   ░B░   ░C░   ░D░   ░E░   ░F░ │"
e2e_type "Looks"
e2e_keys Enter
e2e_wait_for "MOVE?"
e2e_type "abbccc"
e2e_wait_for "▀C▀"
# Colour 1 full blocks, colour 2 lower halves, colour 3 upper halves, OFF light shades.
e2e_expect_row 7 "                      │ █A█   ▄B▄   ▀C▀   ░D░   ░E░   ░F░ │"
e2e_expect_row 9 "                      │ ░G░   ░H░   ░I░   ░J░   ░K░   ░L░ │"
e2e_type "."
e2e_wait_for "Press ENTER to continue . . ."
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_load_board "looks" "Best Score: 100"
e2e_wait_for "ACTIVE COLOURS: █ ▄ ▀"
e2e_wait_for "█A█   ▄B▄   ▀C▀"
e2e_expect_row 7 "                      │ █A█   ▄B▄   ▀C▀   ░D░   ░E░   ░F░ │"
e2e_type "."
e2e_wait_for "This task was obviously beyond your abilities"
e2e_keys Enter
e2e_wait_for "MAIN MENU"
e2e_quit_from_menu
e2e_pass
