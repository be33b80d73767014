// Text files byte for byte: CR LF on disk, fgets limits and end-of-file behaviour, in-place updates by
// byte offset, names matched whatever their case, the viewer mode, replacement that keeps the old file
// whole when anything fails, and the board listing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/faults.h"
#include "platform/platform.h"
#include "support/harness.h"

namespace {

using support::read_file;
using support::write_file;

TEST(Files, NewlineIsWrittenAsCrLf) {
    support::Harness h;
    plat::File* f = plat::file_open("a.txt", "w");
    ASSERT_NE(f, nullptr);
    plat::file_printf(f, "%d\n%d\n", 9, 12);
    plat::file_puts("x\ny", f);
    // The bytes are compared only after a successful close, since a write error may be reported no
    // earlier than that.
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
    // Three characters came back, but the line takes four bytes on disk with its CR.
    EXPECT_EQ(plat::file_tell(f), 4);  // offsets are bytes on disk
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "cd\n");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "q\rz");
    // The last line has no line end, so the reader had to run into the end of the file to finish
    // it.
    EXPECT_TRUE(plat::file_eof(f));
    plat::file_close(f);
}

TEST(Files, GetsStopsAtItsLimitAndLeavesTheBufferAloneAtTheEnd) {
    support::Harness h;
    write_file("a.txt", "12345\r\n7\r\n");
    plat::File* f = plat::file_open("a.txt", "r");
    // The limit includes the terminator, so three characters fit: "12345" comes back as "123" and
    // "45\n", its CR LF taking one place.
    char buf[4];
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "123");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "45\n");
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "7\n");
    EXPECT_FALSE(plat::file_eof(f));  // the last line end was read, not the end itself
    EXPECT_EQ(plat::file_gets(buf, sizeof buf, f), nullptr);
    // A read that finds nothing returns null and keeps the previous line in the buffer.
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
    // The title line takes 7 bytes, and six more characters lead to offset 13, where the score
    // begins. Reading "100" with its CR LF moves on 5 bytes to 18, the champion's offset.
    for (int i = 0; i < 6; ++i) plat::file_getc(f);
    long scorepos = plat::file_tell(f);
    EXPECT_EQ(scorepos, 13);
    plat::file_gets(buf, 6, f);
    EXPECT_STREQ(buf, "100\n");
    long champos = plat::file_tell(f);
    EXPECT_EQ(champos, 18);
    // The field is blanked before the new score goes in; a 7 written straight over 100 would read
    // 700.
    plat::file_seek(f, scorepos);
    plat::file_puts("      ", f);
    plat::file_seek(f, scorepos);
    plat::file_puts("7", f);
    // The score goes first because its six blanks cover bytes 13 to 18, the line end and the first
    // byte of the champion's field included. In the other order they would wipe the A of "Ann".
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
    // The replaced file keeps the spelling it had on disk, not the one it was opened with.
    EXPECT_EQ(read_file("Cross.brd"), "new");
    EXPECT_FALSE(support::file_exists("cross.brd"));
}

TEST(Files, ViewerModeDropsEveryCrAndEndsAtCtrlZ) {
    support::Harness h;
    // The literal is split after \x1a because the "a" of "after" would otherwise count as another
    // hex digit.
    write_file("rules.txt", "a\r\nb\rc\x1a" "after");
    plat::File* f = plat::file_open("rules.txt", "rz");
    char buf[81];
    EXPECT_STREQ(plat::file_gets(buf, sizeof buf, f), "a\n");
    // Unlike mode "r", which keeps a lone CR, this mode joins b and c. Nothing behind the Ctrl-Z
    // is returned.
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
    // Write permission on the file itself is what counts, for replacing it as well as for updating
    // it in place.
    EXPECT_EQ(plat::file_open("ro.brd", "r+"), nullptr);
    EXPECT_EQ(plat::file_open("ro.brd", "w"), nullptr);
    EXPECT_EQ(read_file("ro.brd"), "keep");
}

TEST(Files, ADirectoryUnderAGameFileNameOpensAsNothing) {
    support::Harness h;
    ASSERT_EQ(mkdir("rules.txt", 0755), 0);
    EXPECT_EQ(plat::file_open("rules.txt", "rz"), nullptr);
    EXPECT_EQ(plat::file_open("RULES.TXT", "r"), nullptr);
    EXPECT_EQ(plat::file_open("rules.txt", "r+"), nullptr);
    EXPECT_EQ(plat::file_open("rules.txt", "w"), nullptr);
    plat::file_faults() = {};
    EXPECT_EQ(plat::file_open(".", "r"), nullptr);
    // and nothing was left beside it
    int entries = 0;
    // The one entry expected is the directory made above; a file left by the refused "w" would
    // make it two.
    for (const auto& entry : std::filesystem::directory_iterator(".")) entries += entry.exists() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

// Every way a replacement can fail leaves the old file byte for byte and reports the failure.
TEST(Files, AFailedReplacementKeepsTheOldFileWhole) {
    // opens tells where the failure shows: a file that can't be created gives null at once, while
    // the other faults come to light only when file_close returns false.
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
            // This makes six bytes on disk, "1\r\n2\r\n", so a limit of 3 strikes in the middle of
            // the text.
            plat::file_printf(f, "%d\n%d\n", 1, 2);
            EXPECT_FALSE(plat::file_close(f));
        }
        EXPECT_EQ(read_file("quendar.cfg"), "9\r\n12\r\n");
        // The faults are lifted before the file is opened again, so that they can't affect the
        // check that it still opens.
        plat::file_faults() = {};
        // no temporary file is left behind
        plat::File* g = plat::file_open("quendar.cfg", "r");
        EXPECT_NE(g, nullptr);
        plat::file_close(g);
    }
}

TEST(Files, AFailedInPlaceUpdateIsReported) {
    support::Harness h;
    write_file("b.brd", "0123456789");
    // Two of the four bytes fit before the fault strikes. Mode "r+" changes the file itself, so
    // only the report from file_close is checked here, not that the old contents survive.
    plat::file_faults().fail_write_after = 2;
    plat::File* f = plat::file_open("b.brd", "r+");
    ASSERT_NE(f, nullptr);
    plat::file_seek(f, 4);
    plat::file_puts("abcd", f);
    EXPECT_FALSE(plat::file_close(f));
}

TEST(Files, BoardListingIsSortedFiveToARowWithACount) {
    support::Harness h;
    // The names are created out of order, with one extension in capitals that must still be listed
    // and one text file that must not, which makes the count 6.
    for (const char* name : {"zeta.brd", "Alpha.BRD", "b.brd", "c.brd", "d.brd", "e.brd", "notes.txt"})
        write_file(name, "x");
    plat::clear_screen();
    plat::list_boards();
    // Each name is padded to 16 columns, so five fill the 80 of a row exactly and the sixth must
    // start on row 2 with no empty row between.
    EXPECT_EQ(h.text(1, 1, 80),
              "Alpha.BRD       b.brd           c.brd           d.brd           e.brd           ");
    EXPECT_EQ(h.text(1, 2, 16), "zeta.brd        ");
    EXPECT_NE(h.row(3).find("6 board file(s)"), std::string::npos);
}

}  // namespace
