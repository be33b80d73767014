// The renderer's difference output: exact bytes where the sequence is the point, and the terminal
// emulator the benchmark uses too, applying whatever was sent, so that every frame can be checked cell
// by cell against the screen model, over sequences of random frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"
#include "support/vt.h"

namespace {

using plat::Cell;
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

}  // namespace
