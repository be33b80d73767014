// The file layer's side for back ends and tests: the one hook through which a test stands in for a
// disk that refuses a step of saving, and the release of handles a run left open. Game code never
// includes this.
#pragma once

#include <cstddef>
#include <string>

namespace plat {

// Every step of writing a file that a real disk can refuse, asked of the hook before the file layer
// takes it. Each answer is 0 to let the step go on to the system (whose own result then counts) or the
// errno the step fails with. With no hook installed every step goes on.
class FileHook {
public:
    enum class Open {
        kTemporary,  // a new temporary file beside the file being saved
        kRewrite,    // the saved file itself, to rewrite it in place
        kUpdate,     // a file opened with "r+"
    };

    virtual ~FileHook() = default;
    virtual int open(Open how, const std::string& path) = 0;
    // count bytes about to be written at offset into a file now size bytes long; the hook may lower
    // count to the bytes that reach the file before the failure it answers.
    virtual int write(long offset, std::size_t* count, long size) = 0;
    // Room for a file now size bytes long to be written up to length, its length unchanged: asked
    // before any byte of a rewrite in place or an update goes out (the size limit and the disk's room).
    virtual int allocate(long size, long length) = 0;
    virtual void resized(long from, long to) = 0;  // a file was cut or put back to a length, or removed
    virtual int sync() = 0;                        // the flush of a file's bytes to the disk
    virtual int rename() = 0;                      // a temporary taking the saved file's place
};

void install_file_hook(FileHook* hook);  // null: none
// How long file_lock waits before it says it is waiting, and at most (500 ms and 30 s unless set).
void set_lock_waits(int notice_ms, int most_ms);
void close_all_files();  // releases every handle still open, keeping nothing half-written

}  // namespace plat
