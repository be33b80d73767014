// Board codes: every board file of the suite travels as a code and comes back as the bytes the
// designer writes for its puzzle; random boards round-trip; the designer's largest boards stay within
// 100 characters; a damaged or altered code is refused whole, never read as another board.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/boardcode.h"
#include "board/boardfile.h"
#include "core/state.h"
#include "platform/platform.h"
#include "support/board_files.h"
#include "support/board_fixture.h"
#include "support/scratch.h"

namespace {

using support::read_file;
using support::write_file;

// Sends boards through two halves that must meet: Read turns file bytes into a BoardHeader for
// BoardCode, and Written decodes a code into a fresh header and returns the bytes of the file
// written from it. The code string is all that passes between them, so a field missing from the
// code cannot be carried over by a leftover header. The random test leaves files out and compares
// header fields directly.
class BoardCodeTest : public boardtest::BoardTest {
protected:
    BoardHeader Read(const std::string& bytes) {
        write_file("in.brd", bytes);
        BoardHeader header{};
        const char* fault = ReadBoardHeader("in.brd", &header);
        EXPECT_EQ(fault, nullptr) << fault;
        return header;
    }

    // The bytes the decoded code writes as a new board file.
    std::string Written(const std::string& code) {
        BoardHeader header{};
        const char* fault = DecodeBoard(code, &header);
        EXPECT_EQ(fault, nullptr) << code << ": " << fault;
        // EXPECT_EQ records the failure and carries on, so without this return a refused code
        // would still have its header written to disk.
        if (fault != nullptr) return "";
        EXPECT_EQ(WriteBoardFile("out.brd", header.title, header.version, header.colours, header.presslist),
                  BoardSave::kSaved);
        return read_file("out.brd");
    }

    static bool UrlSafe(const std::string& code) {
        // npos means that no character lies outside the 64, so an empty code passes too.
        return code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") ==
               std::string::npos;
    }
};

TEST_F(BoardCodeTest, EveryBoardFileOfTheSuiteTravelsAndComesBackAsTheDesignerWritesIt) {
    for (const support::BoardFile& file : support::BoardFiles()) {
        SCOPED_TRACE(file.what);
        const std::string code = BoardCode(Read(file.bytes));
        EXPECT_TRUE(UrlSafe(code)) << code;
        // Compared with file.designed and not with file.bytes, since what went in can hold a
        // record that does not come back.
        EXPECT_EQ(Written(code), file.designed);
        // The file as it travels carries no record: a won board and a new one have the same code.
        EXPECT_EQ(code, BoardCode(Read(file.designed)));
    }
    // The example board's code, written down once: a change of the layout shows here.
    EXPECT_EQ(BoardCode(Read(support::DesignedBoard("Cross", '1', '2', "A[A"))), "IqG5N7m5hgNAKnAMg");
}

TEST_F(BoardCodeTest, RandomBoardsRoundTripAndTheDesignersLargestStayWithinAHundredCharacters) {
    // The seed differs from run to run, so the traced number is what a failing run can be repeated
    // from.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::size_t longest = 0;
    for (int n = 0; n < 300; ++n) {
        BoardHeader header{};
        header.version = 1 + static_cast<int>(random() % 2);
        header.colours = 1 + static_cast<int>(random() % 3);
        // The first 100 boards have full titles and 39 presses to reach the greatest length; the
        // other 200 range from an empty title and no presses up to those sizes.
        const int length = n < 100 ? kTitleMost : static_cast<int>(random() % (kTitleMost + 1));
        for (int k = 0; k < length; ++k) {
            char c;
            // A zero would end the title before its intended length. It and the line end are drawn
            // again; other byte values, those above 127 included, may occur.
            do c = static_cast<char>(random() % 256);
            while (c == '\0' || c == '\n');
            header.title[k] = c;
        }
        header.title[length] = '\0';
        const int presses = n < 100 ? 39 : static_cast<int>(random() % 40);
        // Adding 0 to 35 to 'A' runs up to 'd', so '[' and the other signs between the two
        // alphabets occur as well.
        for (int k = 0; k < presses; ++k) header.presslist += static_cast<char>('A' + random() % 36);
        const std::string code = BoardCode(header);
        ASSERT_TRUE(UrlSafe(code));
        longest = std::max(longest, code.size());
        BoardHeader back{};
        ASSERT_EQ(DecodeBoard(code, &back), nullptr) << code;
        EXPECT_STREQ(back.title, header.title);
        EXPECT_EQ(back.version, header.version);
        EXPECT_EQ(back.colours, header.colours);
        EXPECT_EQ(back.presslist, header.presslist);
    }
    EXPECT_LE(longest, static_cast<std::size_t>(kBoardCodeMost));
    EXPECT_GT(longest, 90u);  // the largest boards were among them
}

TEST_F(BoardCodeTest, ADamagedOrAlteredCodeIsRefusedWhole) {
    const std::string code = BoardCode(Read(support::DesignedBoard("Cross", '1', '2', "A[A")));
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    // The code has 17 characters and the alphabet 64, so the loops try 17 x 63 = 1071 damaged
    // codes, and both counts must end there.
    int refused = 0;
    int changes = 0;
    // Every character changed to every other one.
    for (std::size_t at = 0; at < code.size(); ++at)
        for (char c : alphabet) {
            if (c == code[at]) continue;
            std::string damaged = code;
            damaged[at] = c;
            BoardHeader header{};
            header.version = 7;  // untouched on refusal
            ++changes;
            if (DecodeBoard(damaged, &header) != nullptr) {
                ++refused;
                EXPECT_EQ(header.version, 7);
            }
        }
    EXPECT_EQ(refused, changes);
    // Reasons are compared word for word, so they also fix which check speaks: 5000 valid
    // characters are refused for their length, while the doubled code, at 34, is still short
    // enough to fail on its check value.
    const struct {
        std::string code;
        std::string why;
    } cases[] = {
        {"", "the code is empty"},
        {code.substr(0, code.size() - 1), "the code is damaged, altered or incomplete: its check does not match"},
        {code.substr(1), "the code is damaged, altered or incomplete: its check does not match"},
        {code + "A", "the code is damaged, altered or incomplete: its check does not match"},
        {code + code, "the code is damaged, altered or incomplete: its check does not match"},
        {code.substr(0, 5) + "+" + code.substr(6), "the code holds characters other than A-Z, a-z, 0-9, - and _"},
        {code.substr(0, 5) + " " + code.substr(6), "the code holds characters other than A-Z, a-z, 0-9, - and _"},
        {std::string(5000, 'A'), "the code is far longer than any board's"},
        {"_________________", "the code is damaged, altered or incomplete: its check does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        BoardHeader header{};
        const char* why = DecodeBoard(c.code, &header);
        // ASSERT leaves the test here on null, because building a std::string from a null pointer
        // below is undefined.
        ASSERT_NE(why, nullptr);
        EXPECT_EQ(std::string(why), c.why);
    }
}

// A code whose board file the reader would refuse is refused in the reader's words, and so never
// becomes a file: a press list of 1000 presses is a board, one of 1001 is not.
TEST_F(BoardCodeTest, ACodeOfABoardFileTheReaderRefusesIsRefused) {
    for (std::size_t presses : {std::size_t{1000}, std::size_t{1001}, std::size_t{4080}}) {
        SCOPED_TRACE(presses);
        BoardHeader big = Read(support::DesignedBoard("Big", '1', '1', "A"));
        big.presslist = std::string(presses, 'B');
        BoardHeader header{};
        const char* why = DecodeBoard(BoardCode(big), &header);
        if (presses <= 1000) {
            EXPECT_EQ(why, nullptr);
            EXPECT_EQ(header.presslist.size(), presses);
        } else {
            ASSERT_NE(why, nullptr);
            EXPECT_STREQ(why, "its press list is longer than 1000 presses");
        }
    }
}

// Text after "#board=" is taken where that mark stands, otherwise the whole text, with blanks and
// line ends trimmed either way. Blanks alone give an empty code, which DecodeBoard refuses.
TEST_F(BoardCodeTest, ALinkOrAPastedTextGivesItsCode) {
    EXPECT_EQ(CodeOfLink("https://example.org/quendar/#board=IqG5N7m5hgNAKnAMg"), "IqG5N7m5hgNAKnAMg");
    EXPECT_EQ(CodeOfLink("  IqG5N7m5hgNAKnAMg\n"), "IqG5N7m5hgNAKnAMg");
    EXPECT_EQ(CodeOfLink("#board= IqG5N7m5hgNAKnAMg "), "IqG5N7m5hgNAKnAMg");
    EXPECT_EQ(CodeOfLink("   "), "");
}

TEST_F(BoardCodeTest, ALinksEndIsMadeFromACodeOrAnotherLink) {
    EXPECT_EQ(LinkEndOf(" IqG5N7m5hgNAKnAMg "), "#board=IqG5N7m5hgNAKnAMg");
    EXPECT_EQ(LinkEndOf("https://example.org/quendar/#board=IqG5N7m5hgNAKnAMg"), "#board=IqG5N7m5hgNAKnAMg");
    EXPECT_EQ(CodeOfLink("https://example.org/" + LinkEndOf("Aio5NLgEAC4xvA")), "Aio5NLgEAC4xvA");
}

}  // namespace
