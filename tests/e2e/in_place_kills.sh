# Files rewritten in place, in a real terminal: for the settings, given a second hard link, a kill -9
# while the rewrite's system call is held up (strace delays it, before it runs or after) leaves the
# old file or the new one whole, under both names.
# Cases: enter exit
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_in_place.sh"
case_enter() { kill_runs "settings pwrite64 delay_enter"; }
case_exit() { kill_runs "settings pwrite64 delay_exit"; }
e2e_cases "${3:-}"
