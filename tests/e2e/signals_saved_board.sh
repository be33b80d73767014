# Ending the game from outside in saved-board play: solved, the champion's name half typed, the board
# file open for its update.
# Cases: HUP TERM INT
source "$(dirname "$0")/lib_signals.sh"

for run in "${SIGNAL_RUNS[@]}"; do
    read -r sig status <<< "$run"
    begin
    e2e_type 5
    e2e_wait_for "Please Enter the filename of the board you wish to load:"
    e2e_type cross
    e2e_keys Enter
    e2e_wait_for "Best Score: 100"
    e2e_type a0a
    e2e_wait_for "Please Enter your name, oh brave one:" 10
    e2e_type Bo
    e2e_wait_for "oh brave one: Bo"
    end_and_check "$sig" "$status"
    e2e_cleanup
done
e2e_pass
