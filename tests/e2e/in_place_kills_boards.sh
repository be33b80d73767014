# Files rewritten in place, in a real terminal: for a board the designer writes over and an edited
# board whose record writes it anew, each given a second hard link, a kill -9 while the rewrite's
# system call is held up (strace delays the allocation of its room or its write) leaves the old file
# or the new one whole, under both names.
# Cases: designer_write record_room record_write
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_in_place.sh"
case_designer_write() { kill_runs "designer pwrite64 delay_exit"; }
case_record_room() { kill_runs "record fallocate delay_exit"; }
case_record_write() { kill_runs "record pwrite64 delay_exit"; }
e2e_cases "${3:-}"
