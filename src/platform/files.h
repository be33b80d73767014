// The file layer's test-facing side: faults a test can inject into every file the game writes, and
// the release of handles a test run left open. Game code never includes this.
#pragma once

namespace plat {

struct FileFaults {
    bool fail_create = false;       // "w" and "r+" opens fail as in a write-protected directory
    long fail_write_after = -1;     // writes fail once this many bytes have gone out (-1: never)
    bool fail_rename = false;       // the final rename of a replaced file fails
    bool fail_sync = false;         // flushing to the disk fails
    long disk_free = -1;            // bytes the disk can still take (-1: no limit). Writing over bytes a
                                    // file already has costs nothing; growing a file takes from this, and
                                    // a write that finds it spent stops short, as on a full disk
};

FileFaults& file_faults();
void close_all_files();  // releases every handle still open, keeping nothing half-written

}  // namespace plat
