// Text files byte for byte: CR LF on disk, fgets limits and end-of-file behaviour, in-place updates by
// byte offset, names matched whatever their case, the viewer mode, opens that never wait on anything
// but a regular file, replacement that keeps the old file whole when anything fails and keeps what it
// carried (mode, owner, links), the rewrite in place and its undo, stale temporaries, and the board
// listing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace {

using support::entries;
using support::read_file;
using support::write_file;

TEST(Files, NewlineIsWrittenAsCrLf) {
    support::Harness h;
    plat::File* f = plat::file_open("a.txt", "w");
    ASSERT_NE(f, nullptr);
    plat::file_printf(f, "%d\n%d\n", 9, 12);
    plat::file_puts("x\ny", f);
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_EQ(read_file("a.txt"), "9\r\n12\r\nx\r\ny");
}

TEST(Files, ReadingTurnsCrLfAndBareLfIntoOneNewlineAndKeepsLoneCr) {
    support::Harness h;
    write_file("a.txt", "ab\r\ncd\nq\rz");
    plat::File* f = plat::file_open("a.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[16];
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "ab\n");
    EXPECT_EQ(plat::file_tell(f), 4);  // offsets are bytes on disk
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "cd\n");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "q\rz");
    EXPECT_TRUE(plat::file_eof(f));
    plat::file_close(f);
}

TEST(Files, GetsStopsAtItsLimitAndLeavesTheBufferAloneAtTheEnd) {
    support::Harness h;
    write_file("a.txt", "12345\r\n7\r\n");
    plat::File* f = plat::file_open("a.txt", "r");
    char buf[4];
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "123");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "45\n");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "7\n");
    EXPECT_FALSE(plat::file_eof(f));  // the last line end was read, not the end itself
    EXPECT_EQ(plat::file_gets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "7\n");
    EXPECT_TRUE(plat::file_eof(f));
    EXPECT_EQ(plat::file_getc(f), -1);
    plat::file_close(f);
}

TEST(Files, UpdateInPlaceBySavedOffsets) {
    support::Harness h;
    write_file("b.brd", "Cross\r\n12A[A 100\r\n\r\n");
    plat::File* f = plat::file_open("b.brd", "r+");
    ASSERT_NE(f, nullptr);
    char buf[64];
    plat::file_gets(buf, 41, f);
    for (int i = 0; i < 6; ++i) plat::file_getc(f);
    long scorepos = plat::file_tell(f);
    EXPECT_EQ(scorepos, 13);
    plat::file_gets(buf, 6, f);
    EXPECT_STREQ(buf, "100\n");
    long champos = plat::file_tell(f);
    EXPECT_EQ(champos, 18);
    plat::file_seek(f, scorepos);
    plat::file_puts("      ", f);
    plat::file_seek(f, scorepos);
    plat::file_puts("7", f);
    plat::file_seek(f, champos);
    plat::file_puts("                    ", f);
    plat::file_seek(f, champos);
    plat::file_puts("Ann", f);
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_EQ(read_file("b.brd"), std::string("Cross\r\n12A[A 7    Ann                 "));
}

TEST(Files, NamesMatchWhateverTheirCase) {
    support::Harness h;
    write_file("Cross.brd", "old");
    plat::File* f = plat::file_open("CROSS.BRD", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(plat::file_getc(f), 'o');
    plat::file_close(f);
    f = plat::file_open("cross.brd", "w");  // replaces the file of the other case; no second file
    plat::file_puts("new", f);
    EXPECT_TRUE(plat::file_close(f));
    EXPECT_EQ(read_file("Cross.brd"), "new");
    EXPECT_FALSE(support::file_exists("cross.brd"));
}

TEST(Files, ViewerModeDropsEveryCrAndEndsAtCtrlZ) {
    support::Harness h;
    write_file("rules.txt",
               "a\r\nb\rc\x1a"
               "after");
    plat::File* f = plat::file_open("rules.txt", "rz");
    char buf[81];
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "a\n");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "bc");
    EXPECT_TRUE(plat::file_eof(f));
    EXPECT_EQ(plat::file_gets(buf, sizeof buf, f), nullptr);
    plat::file_close(f);
}

TEST(Files, MissingFilesAndReadOnlyFilesDoNotOpenForWriting) {
    support::Harness h;
    EXPECT_EQ(plat::file_open("none.txt", "r"), nullptr);
    EXPECT_EQ(plat::file_open("none.txt", "r+"), nullptr);
    write_file("ro.brd", "keep");
    chmod("ro.brd", 0444);
    EXPECT_EQ(plat::file_open("ro.brd", "r+"), nullptr);
    EXPECT_EQ(plat::file_open("ro.brd", "w"), nullptr);
    EXPECT_EQ(read_file("ro.brd"), "keep");
}

// Only regular files open, in every mode and without waiting: a pipe with nobody at its other end
// would hold an open for reading for ever, and a device or socket is no game file either.
TEST(Files, NothingButARegularFileOpensAndNoOpenWaits) {
    struct Case {
        const char* what;
        void (*make)(const char* name);
    };
    const Case cases[] = {
        {"directory", [](const char* name) { ASSERT_EQ(mkdir(name, 0755), 0); }},
        {"named pipe", [](const char* name) { ASSERT_EQ(mkfifo(name, 0666), 0); }},
        {"socket",
         [](const char* name) {
             int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, name, sizeof address.sun_path - 1);
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         }},
        {"link to a device", [](const char* name) { ASSERT_EQ(symlink("/dev/null", name), 0); }},
    };
    alarm(20);  // an open that waits ends the test program here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        c.make("rules.txt");
        EXPECT_EQ(plat::file_open("rules.txt", "rz"), nullptr);
        EXPECT_EQ(plat::file_open("RULES.TXT", "r"), nullptr);
        EXPECT_EQ(plat::file_open("rules.txt", "r+"), nullptr);
        EXPECT_EQ(plat::file_open("rules.txt", "w"), nullptr);
        EXPECT_EQ(entries(), std::set<std::string>{"rules.txt"});  // nothing was left beside it
    }
    alarm(0);
    support::Harness h;
    EXPECT_EQ(plat::file_open(".", "r"), nullptr);
    EXPECT_EQ(plat::file_open(".", "w"), nullptr);
}

struct stat Stat(const char* name) {
    struct stat info {};
    EXPECT_EQ(stat(name, &info), 0) << name;
    return info;
}

bool Save(const char* name, const char* text) {
    plat::File* f = plat::file_open(name, "w");
    if (f == nullptr) return false;
    plat::file_puts(text, f);
    return plat::file_close(f);
}

// A save gives the file new contents and nothing else: its mode, owner and group, its symbolic link
// and its other names stay, and a file that cannot be replaced beside itself is rewritten in place.
TEST(Files, ASaveKeepsWhatTheOldFileCarried) {
    struct Case {
        const char* what;
        void (*before)();         // in a folder holding quendar.cfg ("old\r\n") and an empty folder "dot"
        void (*after)();          // once "new\n" has been saved under quendar.cfg
        bool privileged = false;  // only a privileged process can make the file another user's
    };
    const Case cases[] = {
        {"mode 0600", [] { chmod("quendar.cfg", 0600); },
         [] { EXPECT_EQ(Stat("quendar.cfg").st_mode & 07777, 0600u); }},
        {"mode 0666, more than the umask leaves", [] { chmod("quendar.cfg", 0666); },
         [] { EXPECT_EQ(Stat("quendar.cfg").st_mode & 07777, 0666u); }},
        {"owner and group", [] { ASSERT_EQ(chown("quendar.cfg", 65534, 65534), 0); },
         [] {
             EXPECT_EQ(Stat("quendar.cfg").st_uid, 65534u);
             EXPECT_EQ(Stat("quendar.cfg").st_gid, 65534u);
         },
         true},
        {"a link to a file in another folder",
         [] {
             std::filesystem::rename("quendar.cfg", "dot/real.cfg");
             ASSERT_EQ(symlink("dot/real.cfg", "quendar.cfg"), 0);
             chmod("dot/real.cfg", 0640);
         },
         [] {
             EXPECT_TRUE(std::filesystem::is_symlink("quendar.cfg"));
             std::error_code error;
             EXPECT_EQ(std::filesystem::read_symlink("quendar.cfg", error), "dot/real.cfg");
             EXPECT_EQ(read_file("dot/real.cfg"), "new\r\n");
             EXPECT_EQ(Stat("dot/real.cfg").st_mode & 07777, 0640u);
             EXPECT_EQ(entries("dot"), std::set<std::string>{"real.cfg"});
         }},
        {"a chain of links, one of them relative to its own folder",
         [] {
             std::filesystem::rename("quendar.cfg", "dot/real.cfg");
             ASSERT_EQ(symlink("real.cfg", "dot/link.cfg"), 0);
             ASSERT_EQ(symlink("dot/link.cfg", "quendar.cfg"), 0);
         },
         [] {
             EXPECT_TRUE(std::filesystem::is_symlink("quendar.cfg"));
             EXPECT_TRUE(std::filesystem::is_symlink("dot/link.cfg"));
             EXPECT_EQ(read_file("dot/real.cfg"), "new\r\n");
         }},
        {"a link whose file is not there yet",
         [] {
             std::filesystem::remove("quendar.cfg");
             ASSERT_EQ(symlink("dot/real.cfg", "quendar.cfg"), 0);
         },
         [] {
             EXPECT_TRUE(std::filesystem::is_symlink("quendar.cfg"));
             EXPECT_EQ(read_file("dot/real.cfg"), "new\r\n");
         }},
        {"a second hard link", [] { ASSERT_EQ(link("quendar.cfg", "dot/other.cfg"), 0); },
         [] {
             EXPECT_EQ(read_file("dot/other.cfg"), "new\r\n");
             EXPECT_EQ(Stat("quendar.cfg").st_ino, Stat("dot/other.cfg").st_ino);
             EXPECT_EQ(Stat("quendar.cfg").st_nlink, 2u);
         }},
        {"a writable file in a write-protected folder", [] { chmod(".", 0555); },
         [] { EXPECT_EQ(Stat(".").st_mode & 0777, 0555u); }},
        {"no temporary file can be made", [] { plat::file_faults().fail_temporary = true; }, [] {}},
    };
    for (const Case& c : cases) {
        if (c.privileged && geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        support::Harness h;
        write_file("quendar.cfg", "old\r\n");
        mkdir("dot", 0755);
        c.before();
        EXPECT_TRUE(Save("quendar.cfg", "new\n"));
        EXPECT_EQ(read_file("quendar.cfg"), "new\r\n");
        EXPECT_EQ(entries(), (std::set<std::string>{"dot", "quendar.cfg"}));  // no temporary left
        c.after();
    }
}

// A file rewritten in place (it has a second name, or no temporary can be made beside it) that fails
// at any step gets its old bytes back, under every name.
TEST(Files, AFailedRewriteInPlacePutsTheOldBytesBack) {
    struct Fault {
        const char* what;
        void (*arm)();
    };
    const Fault faults[] = {
        {"write fails at once", [] { plat::file_faults().fail_write_after = 0; }},
        {"write fails halfway", [] { plat::file_faults().fail_write_after = 6; }},
        {"sync fails", [] { plat::file_faults().fail_sync = true; }},
        {"disk full, the new contents longer", [] { plat::file_faults().disk_free = 2; }},
    };
    const Fault routes[] = {
        {"second hard link", [] { ASSERT_EQ(link("scores.sav", "other.sav"), 0); }},
        {"write-protected folder", [] { chmod(".", 0555); }},
    };
    for (const Fault& route : routes) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(route.what) + ", " + fault.what);
            support::Harness h;
            write_file("scores.sav", "0123456789");
            route.arm();
            ino_t inode = Stat("scores.sav").st_ino;
            fault.arm();
            EXPECT_FALSE(Save("scores.sav", "a longer new table\n"));
            plat::file_faults() = {};
            EXPECT_EQ(read_file("scores.sav"), "0123456789");
            EXPECT_EQ(Stat("scores.sav").st_ino, inode);
            if (support::file_exists("other.sav")) {
                EXPECT_EQ(read_file("other.sav"), "0123456789");
            }
        }
    }
    // A full disk with no room for a second copy takes the new contents in the old file's own room.
    support::Harness h;
    write_file("scores.sav", "0123456789");
    plat::file_faults().disk_free = 4;
    EXPECT_TRUE(Save("scores.sav", "abcdefghij\n"));  // 12 bytes: the old 10 and 2 of the 4 free
    EXPECT_EQ(read_file("scores.sav"), "abcdefghij\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"scores.sav"});
}

// Under the system's file-size limit (ulimit -f) a save that would pass it writes nothing: the old
// file stays byte for byte, whether the save goes through a temporary or in place, and the save says
// it failed. A save within the limit goes on.
TEST(Files, ASaveThatWouldPassTheFileSizeLimitLeavesTheOldFile) {
    // The old file is 20 bytes long; a rewrite in place writes at least that far.
    struct Case {
        const char* what;
        rlim_t limit;
        const char* text;
        bool saves_through_a_temporary;
        bool saves_in_place;
    };
    const Case cases[] = {
        {"limit 0", 0, "0123\n", false, false},
        {"limit below the old length, new contents shorter", 10, "0123\n", true, false},
        {"limit below the new length", 24, "a longer new table\n with more\n", false, false},
        {"limit above both", 4096, "a longer new table\n", true, true},
    };
    struct Route {
        const char* what;
        void (*arm)();
        bool in_place;
    };
    const Route routes[] = {
        {"through a temporary", [] {}, false},
        {"second hard link", [] { ASSERT_EQ(link("scores.sav", "other.sav"), 0); }, true},
        {"write-protected folder", [] { chmod(".", 0555); }, true},
    };
    for (const Route& route : routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.what) + ", " + c.what);
            support::Harness h;
            write_file("scores.sav", "0123456789abcdefghij");
            route.arm();
            pid_t child = fork();
            if (child == 0) {
                signal(SIGXFSZ, SIG_IGN);  // as the terminal back end has it: a failed write, not an end
                rlimit limit{c.limit, c.limit};
                setrlimit(RLIMIT_FSIZE, &limit);
                _exit(Save("scores.sav", c.text) ? 0 : 1);
            }
            ASSERT_GT(child, 0) << "no child process could be made";
            int status = -1;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            const bool saves = route.in_place ? c.saves_in_place : c.saves_through_a_temporary;
            EXPECT_EQ(WEXITSTATUS(status), saves ? 0 : 1);
            if (!saves) {
                EXPECT_EQ(read_file("scores.sav"), "0123456789abcdefghij");
            }
            std::set<std::string> names = entries();
            names.erase("other.sav");
            EXPECT_EQ(names, std::set<std::string>{"scores.sav"});  // no temporary left behind
        }
    }
}

// A symbolic link in a folder that others may write is followed by a save only when the player or
// the folder's owner made it; a link another user planted there refuses the save, which writes
// nothing anywhere and says why (every other open: shared_folders_test.cpp).
TEST(Files, ASaveFollowsNoLinkAnotherUserPlantedInASharedFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "links of another user's can only be made as root";
    constexpr uid_t kOther = 65534;  // nobody
    struct Case {
        const char* what;
        mode_t folder_mode;
        uid_t folder_owner;
        uid_t link_owner;
        bool chained;  // the planted link is the second of a chain that starts in the game's folder
        bool follows;
    };
    const Case cases[] = {
        {"another user's link in a sticky world-writable folder", 01777, 0, kOther, false, false},
        {"the same at the second link of a chain", 01777, 0, kOther, true, false},
        {"the player's own link there", 01777, 0, 0, false, true},
        {"a link of the folder's owner there", 01777, kOther, kOther, false, true},
        {"another user's link in a folder without the sticky bit", 0777, 0, kOther, false, false},
        {"another user's link in a sticky folder only its owner may write", 01755, 0, kOther, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        ASSERT_TRUE(support::plant_link(c.folder_mode, c.folder_owner, c.link_owner));
        const char* name = "shared/quendar.cfg";
        if (c.chained) {
            ASSERT_EQ(symlink("shared/quendar.cfg", "quendar.cfg"), 0);
            name = "quendar.cfg";
        }
        const bool saved = Save(name, "1\n");
        EXPECT_EQ(saved, c.follows);
        EXPECT_EQ(plat::file_refused_link(), !c.follows);
        EXPECT_EQ(read_file("victim"), c.follows ? "1\r\n" : "the victim's own bytes");
        EXPECT_EQ(entries("shared"), std::set<std::string>{"quendar.cfg"});  // no temporary left
    }
}

// A save clears away the temporaries an earlier save of the same file left over an hour ago; one that
// is younger may belong to a save still running, and another file's are not its own.
TEST(Files, ASaveRemovesItsOwnStaleTemporariesOnly) {
    support::Harness h;
    write_file("quendar.cfg", "old\r\n");
    auto age = [](const char* name, int seconds) {
        write_file(name, "left over");
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= seconds;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, name, times, 0), 0);
    };
    age(".quendar.cfg.Ab3xQz", 2 * 3600);
    age(".quendar.cfg.Yt7Kp0", 3601);
    age(".quendar.cfg.Fresh1", 10 * 60);
    age(".highsco1.sav.Ab3xQz", 2 * 3600);
    age(".quendar.cfg.old-copy", 2 * 3600);
    EXPECT_TRUE(Save("quendar.cfg", "new\n"));
    EXPECT_EQ(entries(), (std::set<std::string>{".highsco1.sav.Ab3xQz", ".quendar.cfg.Fresh1", ".quendar.cfg.old-copy",
                                                "quendar.cfg"}));
}

// An update in place keeps, for undoing it, only the bytes its writes cover: a record on a huge
// file costs no copy of the file. And each text written is one write, so a kill cannot leave a
// record half written.
TEST(Files, AnUpdateKeepsOnlyTheBytesItCoversAndWritesEachTextAtOnce) {
    class Writes final : public plat::FileHook {
    public:
        std::vector<std::pair<long, std::size_t>> seen;
        int open(Open, const std::string&) override { return 0; }
        int write(long offset, std::size_t* count, long) override {
            seen.emplace_back(offset, *count);
            return 0;
        }
        int allocate(long, long) override { return 0; }
        void resized(long, long) override {}
        int sync() override { return fail_sync ? EIO : 0; }
        int rename() override { return 0; }
        bool fail_sync = false;
    };
    support::Harness h;
    constexpr long kHuge = 1L << 30;
    write_file("huge.brd", "");
    std::filesystem::resize_file("huge.brd", kHuge);  // a sparse gigabyte of zeros
    Writes writes;
    plat::install_file_hook(&writes);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    plat::File* f = plat::file_open("huge.brd", "r+");
    ASSERT_NE(f, nullptr);
    plat::file_seek(f, kHuge - 10);
    plat::file_puts("7    Ann                 ", f);  // 25 bytes: 10 over the file, 15 past its end
    writes.fail_sync = true;
    EXPECT_FALSE(plat::file_close(f));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    plat::file_faults();  // the faults' hook again
    EXPECT_EQ(writes.seen, (std::vector<std::pair<long, std::size_t>>{{kHuge - 10, 25}}));
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024);  // kilobytes
    EXPECT_EQ(Stat("huge.brd").st_size, kHuge);
    std::FILE* g = std::fopen("huge.brd", "rb");
    ASSERT_NE(g, nullptr);
    std::fseek(g, kHuge - 10, SEEK_SET);
    char tail[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(std::fread(tail, 1, sizeof tail, g), 10u);
    EXPECT_EQ(std::string(tail, 10), std::string(10, '\0'));
    std::fclose(g);
}

// Every way a replacement can fail leaves the old file byte for byte and reports the failure.
TEST(Files, AFailedReplacementKeepsTheOldFileWhole) {
    struct Case {
        const char* what;
        plat::FileFaults faults;
        bool opens;
    };
    const Case cases[] = {
        {"cannot create", {.fail_create = true}, false},
        {"disk full after 3 bytes", {.fail_write_after = 3}, true},
        {"disk full at once", {.fail_write_after = 0}, true},
        {"rename fails", {.fail_rename = true}, true},
        {"sync fails", {.fail_sync = true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        write_file("quendar.cfg", "9\r\n12\r\n");
        plat::file_faults() = c.faults;
        plat::File* f = plat::file_open("quendar.cfg", "w");
        ASSERT_EQ(f != nullptr, c.opens);
        if (f != nullptr) {
            plat::file_printf(f, "%d\n%d\n", 1, 2);
            EXPECT_FALSE(plat::file_close(f));
        }
        EXPECT_EQ(read_file("quendar.cfg"), "9\r\n12\r\n");
        EXPECT_EQ(entries(), std::set<std::string>{"quendar.cfg"});  // no temporary left behind
        plat::file_faults() = {};
        plat::File* g = plat::file_open("quendar.cfg", "r");
        EXPECT_NE(g, nullptr);
        plat::file_close(g);
    }
}

TEST(Files, AFailedInPlaceUpdateIsReported) {
    support::Harness h;
    write_file("b.brd", "0123456789");
    plat::file_faults().fail_write_after = 2;
    plat::File* f = plat::file_open("b.brd", "r+");
    ASSERT_NE(f, nullptr);
    plat::file_seek(f, 4);
    plat::file_puts("abcd", f);
    EXPECT_FALSE(plat::file_close(f));
}

TEST(Files, BoardListingIsSortedFiveToARowWithACount) {
    support::Harness h;
    for (const char* name : {"zeta.brd", "Alpha.BRD", "b.brd", "c.brd", "d.brd", "e.brd", "notes.txt"})
        write_file(name, "x");
    plat::clear_screen();
    plat::list_boards();
    EXPECT_EQ(h.text(1, 1, 80), "Alpha.BRD       b.brd           c.brd           d.brd           e.brd           ");
    EXPECT_EQ(h.text(1, 2, 16), "zeta.brd        ");
    EXPECT_NE(h.row(3).find("6 board file(s)"), std::string::npos);
}

// A name's control bytes are shown as their glyphs, so a CR, a backspace or a line feed in a file
// name keeps the listing in its fields of 16 columns.
TEST(Files, BoardListingShowsControlBytesAsGlyphs) {
    support::Harness h;
    for (const char* name : {"a\rb.brd", "c\bd.brd", "e\nf.brd", "g\th\x7f.brd", "z.brd", "zz.brd"})
        write_file(name, "x");
    plat::clear_screen();
    plat::list_boards();
    auto field = [](std::string name) { return name + std::string(16 - name.size(), ' '); };
    EXPECT_EQ(h.text(1, 1, 80),
              field("a\rb.brd") + field("c\bd.brd") + field("e\nf.brd") + field("g\th\x7f.brd") + field("z.brd"));
    EXPECT_EQ(h.text(1, 2, 16), field("zz.brd"));
    EXPECT_NE(h.row(3).find("6 board file(s)"), std::string::npos);
}

}  // namespace
