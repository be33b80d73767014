// The shared text readers of src/core: the lenient number reader every loader converts its fields
// with, and the line reader every loader takes its lines from.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/linereader.h"
#include "core/numberreader.h"
#include "core/state.h"
#include "platform/platform.h"
#include "store/scores.h"
#include "store/settings.h"
#include "support/harness.h"

namespace {

using namespace std::string_literals;

struct NumberCase {
    std::string text;
    Leading leading;
    int expected;
};

TEST(ReadNumber, LenientTable) {
    // clang-format off
    const NumberCase cases[] = {
        {"12\n", Leading::kWhiteSpace, 12},
        {"0012", Leading::kWhiteSpace, 12},
        {" 6", Leading::kWhiteSpace, 6},
        {"\t\v\f\r 7\n", Leading::kWhiteSpace, 7},
        {"\t7", Leading::kBlanks, 0},  // a board field passes over blanks alone
        {"   7  ", Leading::kBlanks, 7},
        {"+4", Leading::kWhiteSpace, 4},
        {"+4", Leading::kBlanks, 4},
        {"-12", Leading::kWhiteSpace, -12},
        {" -3x", Leading::kBlanks, -3},
        {"- 3", Leading::kWhiteSpace, 0},  // the sign must touch the digits
        {"+-3", Leading::kWhiteSpace, 0},
        {"11x", Leading::kWhiteSpace, 11},
        {"5 moves", Leading::kWhiteSpace, 5},
        {"1 2", Leading::kWhiteSpace, 1},
        {"", Leading::kWhiteSpace, 0},
        {"\n", Leading::kWhiteSpace, 0},
        {"abc", Leading::kWhiteSpace, 0},
        {"-", Leading::kWhiteSpace, 0},
        {"32767", Leading::kWhiteSpace, 32767},
        {"32768", Leading::kWhiteSpace, 32767},
        {"99999999999999999999", Leading::kWhiteSpace, 32767},
        {"-32768", Leading::kWhiteSpace, -32768},
        {"-32769", Leading::kWhiteSpace, -32768},
        {"-99999999999999999999", Leading::kWhiteSpace, -32768},
        {"4\0"s "9", Leading::kWhiteSpace, 4},  // a zero byte ends the digits like any other character
        {"\0"s "9", Leading::kWhiteSpace, 0},
    };
    // clang-format on
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(ReadNumber(c.text, c.leading), c.expected);
    }
}

TEST(ReadNumber, ReadsOnlyTheTextItIsGiven) {
    const char field[] = "12345";
    EXPECT_EQ(ReadNumber(std::string_view(field, 3)), 123);
    EXPECT_EQ(ReadNumber(field), 12345);  // a terminated text ends at its terminator
}

struct LineCase {
    const char* what;
    std::string file;
    int most;
    LineRest rest;
    long budget;                     // -1: none
    std::vector<std::string> reads;  // every read until the first that gives nothing
};

TEST(ReadLine, LineTable) {
    // clang-format off
    const LineCase cases[] = {
        {"CR LF and LF end lines; the last needs none", "ab\r\ncd\nef", 10, LineRest::kDropped, -1,
         {"ab\n", "cd\n", "ef"}},
        {"the rest of a long line goes on at the next read", "abcdefg\nh\n", 3, LineRest::kNextRead, -1,
         {"abc", "def", "g\n", "h\n"}},
        {"a line of exactly the limit leaves its line end to the next read", "abc\nd", 3, LineRest::kNextRead,
         -1, {"abc", "\n", "d"}},
        {"the rest of a long line is dropped", "abcdefg\nh\n", 3, LineRest::kDropped, -1, {"abc", "h\n"}},
        {"a line of exactly the limit drops only its line end", "abc\nd", 3, LineRest::kDropped, -1,
         {"abc", "d"}},
        {"a zero byte is a character like any other", "a\0b\nc"s, 10, LineRest::kDropped, -1,
         {"a\0b\n"s, "c"}},
        {"empty lines are reads of their line end", "\n\n", 10, LineRest::kNextRead, -1, {"\n", "\n"}},
        {"an empty file gives nothing", "", 10, LineRest::kNextRead, -1, {}},
        {"a budget ends the reading as the file's end would", "1\n2\n3\n", 10, LineRest::kDropped, 3,
         {"1\n", "2"}},
        {"a budget that fits the file changes nothing", "1\n2\n3\n", 10, LineRest::kDropped, 6,
         {"1\n", "2\n", "3\n"}},
        {"a dropped rest counts against the budget", "aaaaaaaaaa\nb\n", 2, LineRest::kDropped, 8, {"aa"}},
    };
    // clang-format on
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        support::write_file("lines.txt", c.file);
        plat::File* file = plat::file_open("lines.txt", "r");
        ASSERT_NE(file, nullptr);
        long budget = c.budget;
        long* limit = c.budget >= 0 ? &budget : nullptr;
        std::vector<std::string> reads;
        std::vector<char> buffer(static_cast<std::size_t>(c.most) + 1, '#');
        for (int count; (count = ReadLine(file, buffer.data(), c.most, c.rest, limit)) > 0;) {
            ASSERT_LE(count, c.most);
            EXPECT_EQ(buffer[static_cast<std::size_t>(c.most)], '#') << "written past the limit";
            reads.emplace_back(buffer.data(), static_cast<std::size_t>(count));
            ASSERT_LE(reads.size(), 20u);
        }
        EXPECT_EQ(reads, c.reads);
        EXPECT_EQ(ReadLine(file, buffer.data(), c.most, c.rest, limit), 0);  // and nothing after that
        plat::file_close(file);
    }
}

// The bytes this process has taken through read(2) so far, or -1 where the system keeps no count.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

void ExpectSettings(const std::vector<int>& values) {
    EXPECT_EQ((std::vector<int>{lightcolour[1], lightcolour[2], lightcolour[3], nocolours, firstlevel, GRACE, XLIFE}),
              values);
}

// A settings or high-score file whose line runs on for 2 GB (sparse: zero bytes) loads as fast as a
// small one, and gives what a whole read gives: the start of the file, then the defaults for every
// field after the line that runs on.
TEST(Loaders, AHugeSparseFileIsReadNoFurtherThanItsFields) {
    constexpr std::uintmax_t kHuge = std::uintmax_t{2} << 30;
    struct Case {
        const char* what;
        const char* name;
        std::string start;
        void (*load)();
        std::function<void()> expect;
    };
    // clang-format off
    const Case cases[] = {
        {"settings, a value line running on", "quendar.cfg", "10\r\n13\r\n1", GetSettings,
         [] { ExpectSettings({10, 13, 1, 1, 1, 8, 5}); }},
        {"settings, zero bytes only", "quendar.cfg", "", GetSettings,
         [] { ExpectSettings({1, 12, 14, 1, 1, 8, 5}); }},  // the zero byte reads as 0: the first free colour
        {"top ten, a name line running on", "highsco1.sav", "Ann\r\n50\r\n900\r\nBob", GetHighScores,
         [] {
             EXPECT_STREQ(champs[0], "Ann\n");
             EXPECT_EQ(highlevels[0], 50);
             EXPECT_EQ(highscores[0], 900);
             EXPECT_STREQ(champs[1], "Bob\n");  // its zero bytes end the name
             EXPECT_EQ(highlevels[1], 9);       // the default table's from here on
             EXPECT_EQ(highscores[1], 40);
             EXPECT_STREQ(champs[9], "The Champ\n");
         }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::Harness h;
        const std::string path = h.directory() + "/" + c.name;
        support::write_file(c.name, c.start);
        std::filesystem::resize_file(path, kHuge);
        nocolours = 1;
        long long before = BytesRead();
        auto started = std::chrono::steady_clock::now();
        c.load();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (before >= 0)
            EXPECT_LT(BytesRead() - before, 1 << 20);
        else
            EXPECT_LT(seconds, 5.0);  // where no count is kept; a whole read takes ten seconds and more
        c.expect();
        EXPECT_EQ(reading, nullptr);
        EXPECT_EQ(std::filesystem::file_size(path), kHuge);  // loading wrote nothing
    }
}

}  // namespace
