# Ending the game from outside during the top-ten entry: a game quit at once, the name half typed.
# Cases: HUP TERM INT
source "$(dirname "$0")/lib_signals.sh"

for run in "${SIGNAL_RUNS[@]}"; do
    read -r sig status <<< "$run"
    begin
    e2e_type 1
    e2e_wait_for "MOVE?"
    e2e_type .
    e2e_wait_for "Please enter your name, oh worthy one:" 10
    e2e_type "Ze"
    e2e_wait_for "oh worthy one: Ze"
    end_and_check "$sig" "$status"
    e2e_cleanup
done
e2e_pass
