# Files rewritten in place, in a real terminal: for a top-ten table, given a second hard link, a kill
# -9 while the rewrite's system call is held up at game over (strace delays it, before it runs or
# after) leaves the old table or the new one whole, under both names.
# Cases: enter exit
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_in_place.sh"
case_enter() { kill_runs "table pwrite64 delay_enter"; }
case_exit() { kill_runs "table pwrite64 delay_exit"; }
e2e_cases "${3:-}"
