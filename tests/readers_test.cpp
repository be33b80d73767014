// The shared text readers of src/core: the lenient number reader every loader converts its fields
// with, and the line reader every loader takes its lines from.
#include <gtest/gtest.h>

#include <string>

#include "core/numberreader.h"

namespace {

using namespace std::string_literals;

struct NumberCase {
    std::string text;
    Leading leading;
    int expected;
};

TEST(ReadNumber, LenientTable) {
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

}  // namespace
