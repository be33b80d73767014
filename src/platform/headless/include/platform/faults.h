// Disk faults for tests: the file layer's hook, standing in for a disk that refuses a step of saving
// as a write-protected folder, a full disk or a failing device would. A test sets the fields of
// file_faults(); the scratch folder clears them before and after each test.
#pragma once

namespace plat {

struct FileFaults {
    bool fail_create = false;     // nothing opens for writing: no temporary, no rewrite, no "r+"
    bool fail_temporary = false;  // no temporary file can be made beside a saved file, as in a
                                  // write-protected folder; the file itself still opens
    long fail_write_after = -1;   // writes fail once this many bytes of the save or update have
                                  // gone out (-1: never)
    bool fail_rename = false;     // the final rename of a replaced file fails
    bool fail_sync = false;       // flushing to the disk fails
    long disk_free = -1;          // bytes the disk can still take (-1: no limit). Writing over bytes a
                                  // file already has costs nothing; growing a file takes from this, and
                                  // a write that finds it spent stops short, as on a full disk; cutting
                                  // or removing a file gives its bytes back
    long size_limit = -1;         // the process's file-size limit in bytes (-1: none): a write past it
                                  // stops there with EFBIG, as the system's does under ulimit -f
};

// The faults in force; each call installs the hook that applies them, in place of any other.
FileFaults& file_faults();

}  // namespace plat
