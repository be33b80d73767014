# Ending the game from outside in the designer: a new "cross" under way, three presses made.
# Cases: HUP TERM INT
source "$(dirname "$0")/lib_signals.sh"

for run in "${SIGNAL_RUNS[@]}"; do
    read -r sig status <<< "$run"
    begin
    e2e_type 3
    e2e_wait_for "Please Enter the filename of your board:"
    e2e_type cross
    e2e_keys Enter
    e2e_wait_for "Please Enter the title of your board:"
    e2e_type New
    e2e_keys Enter
    e2e_wait_for "MOVE?"
    e2e_type ab0
    e2e_wait_for "Depth: 3"
    end_and_check "$sig" "$status"
    e2e_cleanup
done
e2e_pass
