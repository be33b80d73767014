// The instructions viewer: pages counted in reads, the empty page after 19 or 20 lines, long lines,
// CR and Ctrl-Z, control bytes, the missing file, and the shipped rules.txt laid out for its pages.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/instructions.h"
#include "support/harness.h"

namespace {

using headless::Ended;
using support::Harness;

const std::string kBlank(80, ' ');

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

std::string Numbered(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "Line " + std::to_string(n) + "\r\n";
    return text;
}

bool AtPrompt(Harness& h) { return h.text(49, 25, 29) == "Press ENTER to continue . . ."; }

// The screen while the viewer waits after page (from 1) of rules.txt holding bytes, or "" when it
// had already returned by then.
struct Page {
    bool waiting;
    std::vector<std::string> rows;  // rows 1 to 24
};

Page ShowPage(const std::string& bytes, int page) {
    Harness h;
    support::write_file("rules.txt", bytes);
    h.keys(std::string(static_cast<std::size_t>(page - 1), '\r'));
    Page shown{h.run(Instructions).how == Ended::kKeysRanOut, {}};
    if (shown.waiting) {
        EXPECT_TRUE(AtPrompt(h)) << "page " << page;
    }
    for (int row = 1; row <= 24; ++row) shown.rows.push_back(h.row(row));
    return shown;
}

int PagesOf(const std::string& bytes) {
    Harness h;
    support::write_file("rules.txt", bytes);
    h.keys(std::string(100, '\r'));
    EXPECT_EQ(h.run(Instructions).how, Ended::kReturned);
    return 100 - static_cast<int>(h.keys_left());
}

TEST(Instructions, MissingFileShowsOnlyTheMessageAndThePrompt) {
    Harness h;
    EXPECT_EQ(h.run(Instructions).how, Ended::kKeysRanOut);
    for (int row = 1; row <= 24; ++row) {
        if (row == 22) {
            EXPECT_EQ(h.row(22), Padded("The instructions file cannot be found.  Check installation."));
        } else {
            EXPECT_EQ(h.row(row), kBlank) << row;
        }
    }
    EXPECT_TRUE(AtPrompt(h));
    Harness h2;
    h2.keys("\r");
    EXPECT_EQ(h2.run(Instructions).how, Ended::kReturned);
}

// Short lines, each with its CR LF: which line lands on which row of which page, and how many pages
// there are. After 19 or 20 lines (and 37 or 38) a last empty page comes with its own prompt.
TEST(Instructions, PagesByCountOfReads) {
    struct Case {
        int lines;
        int pages;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {18, 1}, {19, 2}, {20, 2}, {21, 2}, {36, 2}, {37, 3}, {38, 3}, {39, 3}};
    for (const Case& c : cases) {
        std::string bytes = Numbered(c.lines);
        EXPECT_EQ(PagesOf(bytes), c.pages) << c.lines << " lines";
        for (int page = 1; page <= c.pages; ++page) {
            Page shown = ShowPage(bytes, page);
            ASSERT_TRUE(shown.waiting);
            int first = page == 1 ? 1 : 21 + 18 * (page - 2);  // the line on the page's top text row
            int top = page == 1 ? 1 : 3;
            for (int row = 1; row <= 24; ++row) {
                int line = first + (row - top);
                bool text = row >= top && row <= 20 && line <= c.lines;
                EXPECT_EQ(shown.rows[row - 1], text ? Padded("Line " + std::to_string(line)) : kBlank)
                    << c.lines << " lines, page " << page << ", row " << row;
            }
        }
    }
}

// A line of 80 characters is one read and its line end a second, shown as an empty row; a line of
// 100 is two reads, 80 and 20. Each read counts towards the 20 of the first page.
TEST(Instructions, LongLinesCountOnePerRead) {
    for (int length : {80, 100}) {
        std::string longline(static_cast<std::size_t>(length), 'x');
        for (int i = 0; i < length; ++i) longline[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
        std::string bytes = longline + "\r\n" + Numbered(20).substr(std::string("Line 1\r\n").size());
        // lines 2 to 20 follow: 2 + 19 reads, one over the first page
        Page one = ShowPage(bytes, 1);
        EXPECT_EQ(one.rows[0], longline.substr(0, 80));
        EXPECT_EQ(one.rows[1], length == 80 ? kBlank : Padded(longline.substr(80)));
        for (int row = 3; row <= 20; ++row) EXPECT_EQ(one.rows[row - 1], Padded("Line " + std::to_string(row - 1)));
        EXPECT_EQ(one.rows[20], kBlank);
        Page two = ShowPage(bytes, 2);
        EXPECT_EQ(two.rows[2], Padded("Line 20"));
        EXPECT_EQ(two.rows[3], kBlank);
        EXPECT_EQ(PagesOf(bytes), 2);
    }
}

TEST(Instructions, CarriageReturnsDroppedAndCtrlZEndsTheFile) {
    Page shown = ShowPage("ab\rcd\r\nlast line\r\n\r\nafter a blank\x1a hidden\r\nnever shown\r\n", 1);
    EXPECT_EQ(shown.rows[0], Padded("abcd"));
    EXPECT_EQ(shown.rows[1], Padded("last line"));
    EXPECT_EQ(shown.rows[2], kBlank);
    EXPECT_EQ(shown.rows[3], Padded("after a blank"));
    EXPECT_EQ(shown.rows[4], kBlank);
    EXPECT_EQ(PagesOf("ab\rcd\r\n\x1a" + Numbered(30)), 1);

    Page bare = ShowPage("one\ntwo\nno line end", 1);  // bare LF ends a line too; the last needs none
    EXPECT_EQ(bare.rows[0], Padded("one"));
    EXPECT_EQ(bare.rows[2], Padded("no line end"));
}

// The file's text goes to the screen as it stands: control bytes become cells (drawn as glyphs) and
// printf directives in it are plain text.
TEST(Instructions, ControlBytesAndPercentSignsAreShownAsText) {
    Page shown = ShowPage("\x1b[2J\x1b]0;t\x07 %s%n%d 100%\r\nnext\r\n", 1);
    const std::string first = shown.rows[0];
    EXPECT_EQ(first.substr(0, 5), "\x1b[2J\x1b");
    EXPECT_EQ(first.substr(5, 4), "]0;t");
    EXPECT_EQ(first[9], '\x07');
    EXPECT_EQ(first.substr(10, 12), " %s%n%d 100%");
    EXPECT_EQ(shown.rows[1], Padded("next"));

    // A zero byte is one more character: it neither ends the read early nor swallows the line end.
    Page zero = ShowPage(std::string("a\0b\r\nnext\r\n", 9), 1);
    EXPECT_EQ(zero.rows[0], Padded(std::string("a\0b", 3)));
    EXPECT_EQ(zero.rows[1], Padded("next"));
}

// The shipped instructions: plain ASCII, CR LF ends, lines that each fit in one read, and no page
// left empty at the end.
TEST(Instructions, ShippedRulesFitTheViewer) {
    std::ifstream in(QUENDAR_SOURCE_DIR "/rules.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 2000u);
    ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    int lines = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = bytes.substr(start, end - start);
        ++lines;
        EXPECT_LE(line.size(), 79u) << "line " << lines;
        for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "line " << lines;
        start = end + 2;
    }
    int pages = PagesOf(bytes);
    Page last = ShowPage(bytes, pages);
    bool empty = true;
    for (int row = 1; row <= 24; ++row) empty = empty && last.rows[row - 1] == kBlank;
    EXPECT_FALSE(empty) << lines << " lines leave an empty last page";
}

}  // namespace
