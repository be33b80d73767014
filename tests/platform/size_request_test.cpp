// The terminal's request for a larger window, reached without a terminal: the wording chosen for each
// window, the bytes that show it in place of the screen, the ask to grow and start-up's wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/size_request.h"
#include "support/vt.h"

namespace {

using plat::terminal::WindowSize;

TEST(SizeRequest, TheLongestWordingThatFitsTheWindow) {
    struct Case {
        WindowSize window;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{80, 24},
         {"DELUXE QUENDAR needs a window of 80 x 25 or more.", "This one is 80 x 24: please make it larger."}},
        {{49, 2}, {"DELUXE QUENDAR needs a window of 80 x 25 or more.", "This one is 49 x 2: please make it larger."}},
        {{48, 2}, {"Window too small: need 80 x 25, have 48 x 2."}},
        {{120, 1}, {"Window too small: need 80 x 25, have 120 x 1."}},
        {{44, 1}, {"Window too small: need 80 x 25, have 44 x 1."}},
        {{43, 3}, {"Window too small:", "need 80 x 25,", "have 43 x 3."}},
        {{40, 10}, {"Window too small:", "need 80 x 25,", "have 40 x 10."}},
        {{43, 2}, {"need 80x25, have 43x2"}},
        {{21, 1}, {"need 80x25, have 21x1"}},
        {{16, 3}, {"need 80x25", "have 16x3"}},
        {{12, 3}, {"need 80x25", "have 12x3"}},
        {{9, 2}, {"80x25", "9x2"}},
        // Smaller than every wording: the last one cut to the window.
        {{20, 1}, {"80x25"}},
        {{3, 1}, {"80x"}},
        {{2, 5}, {"80", "2x"}},
        {{1, 1}, {"8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.cols) + " x " + std::to_string(c.window.rows));
        EXPECT_EQ(plat::terminal::size_request(c.window), c.lines);
    }
}

// The size asked for is the screen's: its rows with text, in 80 columns.
TEST(SizeRequest, NamesTheSizeTheScreenNeeds) {
    EXPECT_EQ(plat::terminal::size_request({80, 12}, {80, 13}),
              (std::vector<std::string>{"DELUXE QUENDAR needs a window of 80 x 13 or more.",
                                        "This one is 80 x 12: please make it larger."}));
    EXPECT_EQ(plat::terminal::size_request({40, 10}, {80, 4}),
              (std::vector<std::string>{"Window too small:", "need 80 x 4,", "have 40 x 10."}));
    EXPECT_EQ(plat::terminal::size_request({12, 3}, {80, 20}), (std::vector<std::string>{"need 80x20", "have 12x3"}));
}

TEST(SizeRequest, OnlyAWholeScreensRoomIsLargeEnough) {
    EXPECT_TRUE((WindowSize{80, 25}.large_enough()));
    EXPECT_TRUE((WindowSize{200, 60}.large_enough()));
    EXPECT_FALSE((WindowSize{79, 25}.large_enough()));
    EXPECT_FALSE((WindowSize{80, 24}.large_enough()));
}

// Sent over a terminal showing anything, the request stands alone at the top left, light grey on
// black, with the cursor hidden.
TEST(SizeRequest, ItsBytesReplaceTheWholeScreen) {
    support::Vt vt;
    vt.feed("\x1b[5;91;44m");  // blinking light red on blue
    for (int row = 1; row <= 25; ++row) vt.feed("\x1b[" + std::to_string(row) + "H" + std::string(80, '#'));
    vt.feed(plat::terminal::size_request_bytes({40, 10}));
    EXPECT_EQ(vt.row_text(1).substr(0, 18), "Window too small: ");
    EXPECT_EQ(vt.row_text(2).substr(0, 14), "need 80 x 25, ");
    EXPECT_EQ(vt.row_text(3).substr(0, 14), "have 40 x 10. ");
    for (int row = 4; row <= 25; ++row) EXPECT_EQ(vt.row_text(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(vt.at(1, 1).fg, 7);
    EXPECT_EQ(vt.at(1, 1).bg, 0);
    EXPECT_FALSE(vt.at(1, 1).blink);
    EXPECT_FALSE(vt.cursor_visible());
    EXPECT_EQ(vt.unknown_sequences(), 0);
    EXPECT_EQ(vt.wraps() + vt.scrolls(), 0);
}

// Where erases do not fill with the background, the request writes every cell of the window: no
// erase at all, and the same screen as the erasing bytes give, every cell black.
TEST(SizeRequest, WithoutErasesEveryCellIsWritten) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "no colour");
        const plat::terminal::WindowSize window{60, 12};
        std::string bytes = plat::terminal::size_request_bytes(window, {80, 13}, colour, false);
        EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
        EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
        support::Vt erased, written;
        for (support::Vt* vt : {&erased, &written}) {
            vt->feed("\x1b[44m");
            for (int row = 1; row <= 25; ++row) vt->feed("\x1b[" + std::to_string(row) + "H" + std::string(80, '#'));
        }
        erased.feed(plat::terminal::size_request_bytes(window, {80, 13}, colour, true));
        written.feed(bytes);
        for (int row = 1; row <= window.rows; ++row) {
            EXPECT_EQ(written.row_text(row).substr(0, 60), erased.row_text(row).substr(0, 60)) << "row " << row;
            for (int col = 1; col <= window.cols; ++col)
                if (colour) {
                    EXPECT_EQ(written.at(col, row).bg, 0) << col << "," << row;
                }
        }
        EXPECT_EQ(written.row_text(1).substr(0, 49), "DELUXE QUENDAR needs a window of 80 x 13 or more.");
        EXPECT_EQ(written.wraps() + written.scrolls(), 0);
    }
}

// xterm's "resize to rows;cols": room for the screen, never less than the window has.
TEST(SizeRequest, TheAskToGrowNeverShrinks) {
    EXPECT_EQ(plat::terminal::grow_bytes({80, 24}), "\x1b[8;25;80t");
    EXPECT_EQ(plat::terminal::grow_bytes({40, 10}), "\x1b[8;25;80t");
    EXPECT_EQ(plat::terminal::grow_bytes({120, 20}), "\x1b[8;25;120t");
    EXPECT_EQ(plat::terminal::grow_bytes({60, 50}), "\x1b[8;50;80t");
}

// The wait after the ask to grow, on a clock of its own: each pump takes the time it is given, or
// less when input comes every `input_every` ms; the window grows once `grows_at` ms have passed.
struct GrowWait {
    plat::terminal::Clock::time_point clock{};
    WindowSize window{80, 24};
    long grows_at = -1;        // never
    long input_every = 0;      // no input
    std::vector<long> pumped;  // the limit of each pump
    long elapsed() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count();
    }
    void run() {
        plat::terminal::wait_to_grow(
            window, [this] { return clock; },
            [this](long ms) {
                pumped.push_back(ms);
                long step = input_every > 0 && input_every < ms ? input_every : ms;
                clock += std::chrono::milliseconds(step);
                if (grows_at >= 0 && elapsed() >= grows_at) window = {80, 25};
            });
    }
};

TEST(SizeRequest, TheWaitToGrowGivesUpAfterItsTime) {
    GrowWait quiet;
    quiet.run();
    EXPECT_EQ(quiet.pumped, std::vector<long>{plat::terminal::kGrowWaitMs});
    // Keys typed meanwhile neither end the wait nor lengthen it: each pump is given what is left.
    GrowWait typing;
    typing.input_every = 100;
    typing.run();
    EXPECT_EQ(typing.pumped, (std::vector<long>{300, 200, 100}));
    EXPECT_EQ(typing.elapsed(), 300);
}

TEST(SizeRequest, TheWaitToGrowEndsOnceTheWindowIsLargeEnough) {
    GrowWait growing;
    growing.input_every = 40;
    growing.grows_at = 120;
    growing.run();
    EXPECT_EQ(growing.elapsed(), 120);
    EXPECT_EQ(growing.pumped, (std::vector<long>{300, 260, 220}));
    GrowWait large;
    large.window = {80, 25};
    large.run();
    EXPECT_TRUE(large.pumped.empty());
}

}  // namespace
