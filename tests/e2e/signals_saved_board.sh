# Ending the game from outside in saved-board play: solved, the champion's name half typed, the board
# file open for its update.
# Cases: HUP TERM INT
source "$(dirname "$0")/lib_signals.sh"

for run in "${SIGNAL_RUNS[@]}"; do
    read -r sig status <<< "$run"
    begin
    e2e_load_board cross "Best Score: 100"
    e2e_solve_board a0a "" 10
    e2e_type Bo
    e2e_wait_for "oh brave one: Bo"
    end_and_check "$sig" "$status"
    e2e_cleanup
done
e2e_pass
