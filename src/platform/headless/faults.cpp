// The file layer's hook for tests: each step of a save or update asks the faults a test has set, and
// the bytes written since the step that opened the file are counted for the fault after k bytes.
#include "platform/faults.h"

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

namespace plat {

namespace {

class FaultyDisk final : public FileHook {
public:
    FileFaults faults;

    int open(Open how, const std::string&) override {
        written_ = 0;
        if (faults.fail_create) return EACCES;
        return how == Open::kTemporary && faults.fail_temporary ? EACCES : 0;
    }

    int write(long offset, std::size_t* count, long size) override {
        int failure = 0;
        long wanted = static_cast<long>(*count);
        if (faults.fail_write_after >= 0 && written_ + wanted > faults.fail_write_after) {
            wanted = std::max(0L, faults.fail_write_after - written_);
            failure = EIO;
        }
        if (faults.size_limit >= 0 && offset + wanted > faults.size_limit) {
            wanted = std::max(0L, faults.size_limit - offset);  // the system writes up to the limit
            failure = EFBIG;
        }
        if (faults.disk_free >= 0) {
            long growth = std::max(0L, offset + wanted - size);
            if (growth > faults.disk_free) {
                wanted -= growth - faults.disk_free;
                growth = faults.disk_free;
                failure = ENOSPC;
            }
            faults.disk_free -= growth;
        }
        written_ += wanted;
        *count = static_cast<std::size_t>(wanted);
        return failure;
    }

    int allocate(long size, long length) override {
        if (faults.size_limit >= 0 && length > faults.size_limit) return EFBIG;
        long growth = std::max(0L, length - size);
        if (faults.disk_free >= 0) {
            if (growth > faults.disk_free) return ENOSPC;
            faults.disk_free -= growth;
        }
        return 0;
    }

    void resized(long from, long to) override {
        if (faults.disk_free >= 0) faults.disk_free = std::max(0L, faults.disk_free + from - to);
    }

    int sync() override { return faults.fail_sync ? EIO : 0; }
    int rename() override { return faults.fail_rename ? EIO : 0; }

private:
    long written_ = 0;
};

}  // namespace

FileFaults& file_faults() {
    static FaultyDisk disk;
    install_file_hook(&disk);
    return disk.faults;
}

}  // namespace plat
