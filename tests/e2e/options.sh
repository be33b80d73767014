# The options that change what the player sees and hears, in a real terminal. --silent: the game's
# sound output is pointed (ALSA_CONFIG_PATH) at a device that records into a file; without the option
# the title's ENTER cue is recorded, with it no device is opened at all (no file appears).
source "$(dirname "$0")/lib.sh"

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

# A starter for the game with the sound library pointed at a recording device, and these options.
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
    printf '#!/bin/sh\nALSA_CONFIG_PATH="%s" exec "%s" %s\n' "$E2E_META/asound.conf" "$game" "$*" > "$path"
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
    e2e_start
    e2e_wait_for "DELUXE QUENDAR"
    e2e_keys Enter
    e2e_wait_for "MAIN MENU"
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
elif [ -n "${CI:-}" ]; then
    echo "FAIL: the sound library (libasound.so.2) is needed to show --silent (CI is set)" >&2
    exit 1
else
    echo "options: --silent not shown: no sound library here"
fi

e2e_init "$@"
e2e_pass
