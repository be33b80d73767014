// The renderer's difference output: exact bytes where the sequence is the point, and the terminal
// emulator the benchmark uses too, applying whatever was sent, so that every frame can be checked cell
// by cell against the screen model, over sequences of random frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "support/vt.h"

namespace {

using plat::Cell;
using plat::Placement;
using plat::Renderer;
using plat::Screen;

struct Recorder : plat::Sink {
    std::vector<std::string> sends;
    void send(std::string_view bytes) override { sends.emplace_back(bytes); }
    std::string last() const { return sends.empty() ? std::string() : sends.back(); }
};

// What the renderer may send, and nothing else: CR, LF and BS, and CSI sequences of digits and ';'
// for the cursor's place and visibility, erasing, and SGR colours on black with blink. The first
// thing outside it is described; empty when everything is inside.
std::string OutsideTheVocabulary(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 27) {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '[') return "ESC without [";
            std::size_t j = i + 2;
            std::string params;
            while (j < bytes.size() && (bytes[j] == '?' || bytes[j] == ';' || (bytes[j] >= '0' && bytes[j] <= '9')))
                params += bytes[j++];
            if (j >= bytes.size()) return "sequence cut off";
            char final = bytes[j];
            if (!params.empty() && params[0] == '?') {
                if (params != "?25" || (final != 'h' && final != 'l'))
                    return "unexpected private sequence " + params + final;
            } else if (final == 'J') {
                if (params != "2") return "unexpected ED";
            } else if (final == 'm') {
                std::size_t start = 0;
                for (;;) {
                    std::size_t end = params.find(';', start);
                    int p = std::atoi(params.substr(start, end - start).c_str());
                    if (!(p == 0 || p == 5 || p == 25 || (p >= 30 && p <= 37) || (p >= 90 && p <= 97) ||
                          (p >= 40 && p <= 47)))
                        return "unexpected SGR " + std::to_string(p);
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            } else if (std::string("HABCDKX").find(final) == std::string::npos) {
                return std::string("unexpected CSI final ") + final;
            }
            i = j;
        } else if ((b < 0x20 && b != '\r' && b != '\n' && b != '\b') || b == 0x7F) {
            return "control byte " + std::to_string(b) + " reached the terminal";
        }
    }
    return {};
}

// Feeds the terminal and checks every send against the vocabulary.
struct Terminal {
    support::Vt vt;
    std::vector<std::string> faults;

    void feed(const std::string& bytes) {
        std::string outside = OutsideTheVocabulary(bytes);
        if (!outside.empty()) faults.push_back(outside);
        vt.feed(bytes);
    }

    // Every cell shows what the screen model holds: its glyph in its colour on black; blanks black.
    // Nothing was sent outside the vocabulary, and the terminal never had to wrap or scroll.
    void expect_shows(const Screen& screen, const std::string& when) {
        EXPECT_TRUE(faults.empty()) << when << ": " << (faults.empty() ? "" : faults.front());
        EXPECT_EQ(vt.wraps(), 0) << when << ": wrapped past the last column";
        EXPECT_EQ(vt.scrolls(), 0) << when << ": scrolled";
        EXPECT_EQ(vt.unknown_sequences(), 0) << when;
        std::string why;
        EXPECT_TRUE(vt.shows(screen, true, &why)) << when << ": " << why;
        int unpainted = 0;
        for (int r = 1; r <= plat::kRows; ++r)
            for (int c = 1; c <= plat::kColumns; ++c)
                if (vt.at(c, r).bg != 0 && ++unpainted <= 3)
                    ADD_FAILURE() << when << ": cell (" << c << ", " << r << ") background " << vt.at(c, r).bg;
    }
};

// A renderer with its first frame (a cleared screen, cursor hidden) already sent.
struct Fixture {
    Screen screen;
    Recorder sink;
    Renderer renderer{sink};
    Terminal terminal;

    Fixture() {
        screen.show_cursor(false);
        flush();
        sink.sends.clear();
    }
    std::string flush() {
        std::size_t before = sink.sends.size();
        renderer.flush(screen);
        if (sink.sends.size() == before) return {};
        EXPECT_EQ(sink.sends.size(), before + 1) << "one send per flush";
        terminal.feed(sink.last());
        return sink.last();
    }
    void write(int col, int row, int colour, const std::string& text) {
        screen.move_cursor(col, row);
        screen.set_colour(colour);
        screen.console_write(text);
    }
};

TEST(Renderer, FirstFlushClearsOnBlackAndHidesTheCursor) {
    Screen screen;
    screen.show_cursor(false);
    Recorder sink;
    Renderer renderer(sink);
    renderer.flush(screen);
    ASSERT_EQ(sink.sends.size(), 1u);
    EXPECT_EQ(sink.last(), "\x1b[?25l\x1b[0;40;37m\x1b[H\x1b[2J");
}

TEST(Renderer, NothingChangedSendsNothing) {
    Fixture f;
    EXPECT_EQ(f.flush(), "");
    f.write(1, 1, 7, "   ");  // blanks over blanks
    EXPECT_EQ(f.flush(), "");
    f.write(1, 2, 12, "   ");  // a blank looks the same in any colour
    EXPECT_EQ(f.flush(), "");
}

TEST(Renderer, OnlyChangedCellsWithOneMovePerRun) {
    Fixture f;
    f.write(10, 5, 14, "X");
    EXPECT_EQ(f.flush(), "\x1b[5;10H\x1b[93mX");
    f.write(10, 5, 14, "XHELLO");  // X unchanged; the run after it needs no move at all
    EXPECT_EQ(f.flush(), "HELLO");
    f.write(40, 5, 14, "AB");
    EXPECT_EQ(f.flush(), "\x1b[24CAB");
    f.write(1, 6, 14, "Z");
    EXPECT_EQ(f.flush(), "\n\rZ");  // down a row, then to its start
    f.terminal.expect_shows(f.screen, "runs");
}

TEST(Renderer, ShortGapsAreWrittenAgainInsteadOfMoving) {
    Fixture f;
    f.write(1, 3, 10, "abcdef");
    f.flush();
    f.write(1, 3, 10, "Abc");
    f.write(5, 3, 10, "E");  // b, c, d unchanged: "bcd" is shorter than a move
    f.write(1, 1, 7, "");
    std::string out = f.flush();
    EXPECT_EQ(out, "\rAbcdE");
    f.terminal.expect_shows(f.screen, "gap");
}

TEST(Renderer, ColoursFollowThePcOrderAndBlink) {
    const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    Fixture f;
    for (int colour = 0; colour < 16; ++colour) f.write(colour + 1, 1, colour, "#");
    std::string out = f.flush();
    for (int colour = 0; colour < 16; ++colour) {
        std::string sgr = "\x1b[" + std::to_string(expected[colour]) + "m#";
        if (colour == 7) sgr = "#";  // already in force: its 37 shows on the next row
        EXPECT_NE(out.find(sgr), std::string::npos) << "colour " << colour;
    }
    f.write(1, 2, 135, "E");
    f.write(2, 2, 7, "n");
    f.write(3, 2, 143, "W");
    EXPECT_EQ(f.flush(), "\n\r\x1b[5;37mE\x1b[25mn\x1b[5;97mW");
    f.terminal.expect_shows(f.screen, "colours");
}

TEST(Renderer, ControlCodesAreSentAsTheirPictures) {
    Fixture f;
    for (int code = 0; code < 256; ++code) {
        if (code == '\b' || code == '\n' || code == '\r') continue;  // the screen model moves on these
        f.screen.move_cursor(code % 64 + 1, code / 64 + 1);
        f.screen.set_colour(7);
        f.screen.console_put(static_cast<std::uint8_t>(code));
    }
    std::string out = f.flush();
    EXPECT_NE(out.find("\xe2\x80\xa2"), std::string::npos);  // 7 as the bullet, no bell
    EXPECT_NE(out.find("\xe2\x86\x90"), std::string::npos);  // 27 as the arrow, no escape
    EXPECT_NE(out.find("\xe2\x8c\x82"), std::string::npos);  // 127 as the house
    f.terminal.expect_shows(f.screen, "all codes");
}

TEST(Renderer, ForgetRedrawsEverything) {
    Fixture f;
    f.write(5, 5, 12, "DELUXE");
    f.write(5, 20, 7, "line");
    f.flush();
    f.renderer.forget();
    std::string out = f.flush();
    EXPECT_EQ(out, "\x1b[?25l\x1b[0;40;37m\x1b[H\x1b[2J\x1b[5;5H\x1b[91mDELUXE\x1b[20;5H\x1b[37mline");
    Terminal fresh;  // a terminal holding anything at all shows the frame after a forgotten flush
    fresh.feed(out);
    fresh.expect_shows(f.screen, "after forget");
}

TEST(Renderer, ClearingAMostlyFullScreenIsCheaperThanTheDifference) {
    Fixture f;
    for (int r = 1; r <= 25; ++r) f.write(1, r, 7, std::string(r == 25 ? 79 : 80, 'x'));
    f.flush();
    f.screen.set_colour(7);
    f.screen.clear();
    f.write(30, 12, 14, "GAME OVER");
    std::string out = f.flush();
    EXPECT_NE(out.find("\x1b[2J"), std::string::npos);
    EXPECT_LT(out.size(), 40u);
    f.terminal.expect_shows(f.screen, "cleared");
}

TEST(Renderer, BlankTailsAndStretchesAreErased) {
    Fixture f;
    f.write(1, 4, 7, std::string(80, '-'));
    f.write(1, 5, 7, std::string(80, '='));
    f.flush();
    f.write(11, 4, 7, std::string(70, ' '));  // the rest of row 4
    f.write(3, 5, 7, std::string(30, ' '));   // a stretch inside row 5
    std::string out = f.flush();
    EXPECT_NE(out.find("\x1b[K"), std::string::npos);
    EXPECT_NE(out.find("\x1b[30X"), std::string::npos);
    EXPECT_LT(out.size(), 30u);
    f.terminal.expect_shows(f.screen, "erased");
}

TEST(Renderer, CursorPlaceAndVisibility) {
    Fixture f;
    f.screen.move_cursor(49, 25);
    f.screen.show_cursor(true);
    EXPECT_EQ(f.flush(), "\x1b[25;49H\x1b[?25h");
    EXPECT_EQ(f.flush(), "");
    f.screen.move_cursor(52, 25);
    EXPECT_EQ(f.flush(), "   ");  // writing the blanks again is shorter than a move
    f.screen.move_cursor(50, 25);
    EXPECT_EQ(f.flush(), "\b\b");
    f.write(50, 25, 7, "k");  // echo moves the cursor along with the text
    EXPECT_EQ(f.flush(), "k");
    f.screen.show_cursor(false);
    EXPECT_EQ(f.flush(), "\x1b[?25l");
    f.terminal.expect_shows(f.screen, "cursor");
}

TEST(Renderer, TheLastColumnIsNeverFollowedByARelativeMove) {
    Fixture f;
    f.write(78, 1, 7, "abc");
    f.write(1, 2, 7, "d");
    std::string out = f.flush();
    EXPECT_EQ(out, "\x1b[77Cabc\x1b[2Hd");
    f.terminal.expect_shows(f.screen, "last column");
}

// Random frames, sparse and dense, through one renderer: every frame arrives whole and no send holds
// anything a terminal would wrap, scroll or act on.
TEST(Renderer, RandomFramesArriveWhole) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Fixture f;
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int frame = 0; frame < 300; ++frame) {
        int kind = pick(6);
        if (kind == 0) {
            f.screen.set_colour(pick(16));
            f.screen.clear();
        }
        int changes = kind == 1 ? 1500 : pick(40);
        for (int i = 0; i < changes; ++i) {
            int colour = pick(16) + (pick(8) == 0 ? 128 : 0);
            int col = pick(80) + 1, row = pick(25) + 1;
            f.screen.move_cursor(col, row);
            f.screen.set_colour(colour);
            int len = pick(12) + 1;
            for (int k = 0; k < len && col + k <= 80; ++k) {
                int roll = pick(10);
                int ch = roll < 3 ? ' ' : roll == 3 ? pick(256) : 'A' + pick(26);
                f.screen.console_put(static_cast<std::uint8_t>(ch));
            }
        }
        if (pick(3) == 0) {  // a long stretch of blanks, as when a line of a screen is wiped
            f.screen.move_cursor(pick(40) + 1, pick(25) + 1);
            f.screen.console_write(std::string(static_cast<std::size_t>(10 + pick(40)), ' '));
        }
        f.screen.move_cursor(pick(80) + 1, pick(25) + 1);
        f.screen.show_cursor(pick(2) == 0);
        if (pick(25) == 0) {
            f.renderer.forget();
            f.terminal = Terminal{};
        }
        f.flush();
        f.terminal.expect_shows(f.screen, "frame " + std::to_string(frame));
        if (HasFailure()) break;
    }
}

// ---- Windows of other sizes, and terminals of other kinds ----

// A screen with text on every row but the blank ones given.
Screen WithBlankRows(const std::vector<int>& blank) {
    Screen screen;
    screen.show_cursor(false);
    for (int row = 1; row <= plat::kRows; ++row) {
        if (std::find(blank.begin(), blank.end(), row) != blank.end()) continue;
        screen.move_cursor(1, row);
        screen.console_write("row " + std::to_string(row));
    }
    return screen;
}

std::vector<int> LeftOut(const Placement& p) {
    std::vector<int> rows;
    for (int row = 1; row <= plat::kRows; ++row)
        if (!p.shown(row)) rows.push_back(row);
    return rows;
}

TEST(Placement, LargerWindowsCentreTheScreenBothWays) {
    struct Case {
        int cols, rows, left, top;
    };
    for (const Case& c : {Case{80, 25, 0, 0}, Case{120, 40, 20, 7}, Case{81, 26, 0, 0}, Case{83, 28, 1, 1},
                          Case{200, 25, 60, 0}, Case{80, 60, 0, 17}}) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        std::optional<Placement> p = plat::place(WithBlankRows({}), c.cols, c.rows);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->left, c.left);
        EXPECT_EQ(p->top, c.top);
        EXPECT_EQ(p->left_out, 0u);
        // Both ways round: the screen's corners, and the window's cells beside it, which show nothing.
        EXPECT_EQ(p->terminal_row(1), c.top + 1);
        EXPECT_EQ(p->terminal_row(25), c.top + 25);
        EXPECT_EQ(p->terminal_col(80), c.left + 80);
        EXPECT_EQ(p->screen_row(c.top + 1), 1);
        EXPECT_EQ(p->screen_row(c.top + 25), 25);
        EXPECT_EQ(p->screen_row(c.top), 0);
        EXPECT_EQ(p->screen_row(c.top + 26), 0);
        EXPECT_EQ(p->screen_col(c.left + 1), 1);
        EXPECT_EQ(p->screen_col(c.left), 0);
        EXPECT_EQ(p->screen_col(c.left + 81), 0);
    }
    EXPECT_FALSE(plat::place(WithBlankRows({}), 79, 40).has_value()) << "narrower than the screen";
}

TEST(Placement, ShortWindowsLeaveOutBlankRowsInTheFixedOrder) {
    const std::vector<int> board = {21, 23, 24};     // the board screen of a normal game
    std::vector<int> menu = {2, 3, 21, 22, 23, 25};  // the main menu: its prompt on row 24
    for (int row = 5; row <= 19; row += 2) menu.push_back(row);
    struct Case {
        std::vector<int> blank;
        int rows;
        std::vector<int> left_out;  // empty: does not fit
    };
    const Case cases[] = {
        {board, 24, {21}},    {board, 23, {21, 24}},          {board, 22, {21, 23, 24}}, {board, 21, {}},
        {menu, 23, {21, 23}}, {menu, 20, {2, 3, 21, 23, 25}}, {{5, 6}, 23, {5, 6}},      {{}, 24, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("window of " + std::to_string(c.rows) + " rows, first blank row " +
                     (c.blank.empty() ? std::string("none") : std::to_string(c.blank.front())));
        std::optional<Placement> p = plat::place(WithBlankRows(c.blank), 80, c.rows);
        if (c.left_out.empty()) {
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(LeftOut(*p), c.left_out);
        EXPECT_EQ(p->top, 0);
        // The rows shown follow one another from the window's first row, and map back.
        int t = 0;
        for (int row = 1; row <= plat::kRows; ++row) {
            if (!p->shown(row)) {
                EXPECT_EQ(p->terminal_row(row), 0);
                continue;
            }
            EXPECT_EQ(p->terminal_row(row), ++t);
            EXPECT_EQ(p->screen_row(t), row);
        }
        EXPECT_EQ(t, c.rows);
        EXPECT_EQ(p->screen_row(c.rows + 1), 0);
    }
    // A visible cursor on a blank row holds it: the player types there.
    Screen screen = WithBlankRows(board);
    screen.move_cursor(7, 21);
    screen.show_cursor(true);
    std::optional<Placement> p = plat::place(screen, 80, 24);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(LeftOut(*p), std::vector<int>{24});
    // Wider and shorter: left-out rows and centred across.
    p = plat::place(WithBlankRows(board), 100, 23);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->left, 10);
    EXPECT_EQ(LeftOut(*p), (std::vector<int>{21, 24}));
}

// The rows a screen needs are those place() cannot leave out: a window of that many rows places it,
// one row fewer does not.
TEST(Placement, TheRowsNeededAreTheFewestThatPlaceTheScreen) {
    struct Case {
        std::vector<int> blank;
        int cursor_row;  // 0: hidden
        int needed;
    };
    std::vector<int> all_but_three;
    for (int row = 1; row <= plat::kRows; ++row)
        if (row != 1 && row != 12 && row != 25) all_but_three.push_back(row);
    const Case cases[] = {
        {{}, 0, 25},           {{21, 24}, 0, 23},     {{21, 24}, 24, 24},  // the visible cursor's row counts
        {all_but_three, 0, 3}, {all_but_three, 5, 4},
    };
    for (const Case& c : cases) {
        Screen screen = WithBlankRows(c.blank);
        if (c.cursor_row != 0) {
            screen.move_cursor(1, c.cursor_row);
            screen.show_cursor(true);
        }
        SCOPED_TRACE(std::to_string(c.needed) + " rows");
        EXPECT_EQ(plat::rows_needed(screen), c.needed);
        EXPECT_TRUE(plat::place(screen, 80, c.needed).has_value());
        EXPECT_FALSE(plat::place(screen, 80, c.needed - 1).has_value());
    }
}

TEST(Placement, TheChoiceStaysUntilALeftOutRowGetsText) {
    Screen screen = WithBlankRows({2, 21, 23, 24});
    std::optional<Placement> p = plat::place(screen, 80, 23);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(LeftOut(*p), (std::vector<int>{21, 24}));
    screen.move_cursor(1, 23);
    screen.console_write("a row kept gets text");
    p = plat::place(screen, 80, 23, p);
    EXPECT_EQ(LeftOut(*p), (std::vector<int>{21, 24}));
    screen.move_cursor(1, 21);
    screen.console_write("a row left out gets text");
    p = plat::place(screen, 80, 23, p);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(LeftOut(*p), (std::vector<int>{2, 24}));
    screen.move_cursor(1, 21);
    screen.console_write(std::string(30, ' '));  // blank again: the new choice stays
    p = plat::place(screen, 80, 23, p);
    EXPECT_EQ(LeftOut(*p), (std::vector<int>{2, 24}));
    p = plat::place(screen, 80, 24, p);  // another window: chosen afresh
    EXPECT_EQ(LeftOut(*p), std::vector<int>{21});
}

bool VtBlank(char32_t ch) { return ch == U' ' || ch == 0 || ch == 0xA0; }

// The window shows the screen where the placement puts it, glyphs (and colours, when sent) as the
// model holds them, every other cell blank; with black_everywhere, every cell of the window black.
// A terminal without UTF-8 shows ASCII as it is and a stand-in for the rest.
void ExpectPlaced(const support::Vt& vt, const Screen& screen, const Placement& p, bool colour, bool black_everywhere,
                  bool utf8, const std::string& when) {
    int faults = 0;
    for (int t = 1; t <= p.window_rows && faults < 3; ++t) {
        for (int x = 1; x <= p.window_cols && faults < 3; ++x) {
            const auto& have = vt.at(x, t);
            int row = p.screen_row(t), col = p.screen_col(x);
            bool ok = true;
            if (row == 0 || col == 0) {
                ok = VtBlank(have.ch);
            } else {
                const Cell& want = screen.at(col, row);
                char32_t glyph = plat::cp437::to_unicode(want.ch);
                bool same_glyph = utf8 || (want.ch > 32 && want.ch < 127) ? have.ch == glyph : !VtBlank(have.ch);
                if (VtBlank(glyph))
                    ok = VtBlank(have.ch);
                else
                    ok = same_glyph && have.blink == ((want.attr & 128) != 0) &&
                         (!colour || have.fg == (want.attr & 15));
            }
            if (black_everywhere && have.bg != 0) ok = false;
            if (!ok) {
                ++faults;
                ADD_FAILURE() << when << ": window cell (" << x << ", " << t << ") shows U+" << std::hex
                              << static_cast<unsigned>(have.ch) << std::dec << " colour " << have.fg << " on "
                              << have.bg;
            }
        }
    }
    if (screen.cursor_visible()) {
        EXPECT_EQ(vt.cursor_col(), p.terminal_col(screen.cursor_col())) << when;
        EXPECT_EQ(vt.cursor_row(), p.terminal_row(screen.cursor_row())) << when;
    }
    EXPECT_EQ(vt.wraps(), 0) << when;
    EXPECT_EQ(vt.scrolls(), 0) << when;
    EXPECT_EQ(vt.unknown_sequences(), 0) << when;
}

// Random changes to a screen, on the rows given only.
void RandomChanges(Screen& screen, std::mt19937& rng, const std::vector<int>& rows) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int changes = pick(8) == 0 ? 400 : pick(30);
    for (int i = 0; i < changes; ++i) {
        int col = pick(80) + 1, row = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
        screen.move_cursor(col, row);
        screen.set_colour(pick(16) + (pick(8) == 0 ? 128 : 0));
        int len = pick(12) + 1;
        for (int k = 0; k < len && col + k < 80; ++k) {  // short of the last column: no wrap, no scroll
            int roll = pick(10);
            int ch = roll < 3 ? ' ' : roll == 3 ? pick(256) : 'A' + pick(26);
            if (ch == '\b' || ch == '\n' || ch == '\r') ch = '#';
            screen.console_put(static_cast<std::uint8_t>(ch));
        }
    }
    const int cursor_row = rows[static_cast<std::size_t>(pick(static_cast<int>(rows.size())))];
    screen.move_cursor(pick(80) + 1, cursor_row);
    screen.show_cursor(pick(2) == 0);
}

// Random frames in windows larger and shorter than the screen, on terminals of every kind: each one
// arrives where the placement puts it. Where erasing cannot be relied on, nothing is erased and the
// whole window is black; without colour no colour is sent; without UTF-8 every byte is ASCII.
TEST(Renderer, RandomFramesArriveWhereThePlacementPutsThem) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    struct Window {
        int cols, rows;
    };
    std::vector<int> rows;
    for (int row = 1; row <= plat::kRows; ++row)
        if (row != 21 && row != 24) rows.push_back(row);  // those two stay blank, as on the board screen
    for (Window w : {Window{80, 25}, Window{120, 40}, Window{80, 23}, Window{97, 24}}) {
        for (int kind = 0; kind < 8; ++kind) {
            plat::Style style;
            style.erase_fills = (kind & 1) == 0;
            style.colour = (kind & 2) == 0;
            style.utf8 = (kind & 4) == 0;
            std::string what = std::to_string(w.cols) + " x " + std::to_string(w.rows) +
                               (style.erase_fills ? "" : ", no bce") + (style.colour ? "" : ", no colour") +
                               (style.utf8 ? "" : ", not UTF-8");
            SCOPED_TRACE(what);
            std::mt19937 rng(seed + static_cast<unsigned>(kind));
            Screen screen;
            Recorder sink;
            Renderer renderer(sink, style);
            support::Vt vt(w.cols, w.rows, style.erase_fills);
            std::optional<Placement> p;
            for (int frame = 0; frame < 60 && !HasFailure(); ++frame) {
                RandomChanges(screen, rng, rows);
                p = plat::place(screen, w.cols, w.rows, p);
                ASSERT_TRUE(p.has_value());
                sink.sends.clear();
                renderer.flush(screen, *p);
                std::string out = sink.last();
                vt.feed(out);
                ExpectPlaced(vt, screen, *p, style.colour, style.colour, style.utf8, "frame " + std::to_string(frame));
                if (!style.erase_fills && style.colour) {
                    EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
                    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
                }
                for (std::size_t i = 0; i < out.size(); ++i) {
                    unsigned char b = static_cast<unsigned char>(out[i]);
                    if (!style.utf8) {
                        EXPECT_LT(b, 128) << "a byte outside ASCII, frame " << frame;
                    }
                    if (!style.colour && b == 'm') {
                        std::size_t start = out.rfind("\x1b[", i);
                        std::string params = out.substr(start + 2, i - start - 2);
                        if (params.find_first_not_of("0123456789;") == std::string::npos) {
                            EXPECT_TRUE(params == "0" || params == "5" || params == "25" || params == "0;5")
                                << "SGR " << params;
                        }
                    }
                }
            }
        }
    }
}

// A move on the board sends no more in a window of fewer rows than in the 80 x 25 one.
TEST(Renderer, LeftOutRowsCostNothingMore) {
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::vector<int> rows;
    for (int row = 1; row <= plat::kRows; ++row)
        if (row != 21 && row != 24) rows.push_back(row);
    Screen screen;
    Recorder whole_sink, short_sink;
    Renderer whole(whole_sink), shorter(short_sink);
    std::optional<Placement> p;
    for (int frame = 0; frame < 300; ++frame) {
        RandomChanges(screen, rng, rows);
        p = plat::place(screen, 80, 23, p);
        ASSERT_TRUE(p.has_value());
        whole_sink.sends.clear();
        short_sink.sends.clear();
        whole.flush(screen);
        shorter.flush(screen, *p);
        EXPECT_LE(short_sink.last().size(), whole_sink.last().size()) << "frame " << frame;
    }
}

// Without UTF-8: one byte a cell, the frame in DEC line drawing, the light patterns told apart.
TEST(Renderer, NarrowCharacterSetKeepsEveryFieldInItsColumn) {
    Screen screen;
    screen.show_cursor(false);
    screen.move_cursor(23, 5);
    screen.set_colour(4);
    screen.console_write("\xda\xc4\xc4\xbf");
    screen.move_cursor(25, 7);
    screen.set_colour(8);
    screen.console_write(
        "\xdb"
        "A\xdb \xb0"
        "B\xb0 \xdc"
        "C\xdc \xdf"
        "D\xdf \x82t\x82");
    Recorder sink;
    Renderer renderer(sink, plat::Style{true, true, false});
    renderer.flush(screen);
    for (char b : sink.last()) EXPECT_LT(static_cast<unsigned char>(b), 128);
    support::Vt vt;
    vt.feed(sink.last());
    EXPECT_EQ(vt.at(23, 5).ch, U'\u250C');
    EXPECT_EQ(vt.at(24, 5).ch, U'\u2500');
    EXPECT_EQ(vt.at(26, 5).ch, U'\u2510');
    EXPECT_EQ(vt.row_text(7).substr(24), "#A# .B. _C_ ^D^ ete" + std::string(37, ' '));
    EXPECT_EQ(vt.at(25, 7).fg, 8);
    vt.feed("\x1b[Hq");  // the ASCII set is back after the flush
    EXPECT_EQ(vt.at(1, 1).ch, U'q');
}

}  // namespace
