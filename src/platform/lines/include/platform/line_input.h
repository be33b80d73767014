// The line mode's input when it reads lines (a dumb terminal, a pipe, a file): each character of a
// line is one key, the line's end is ENTER. A pure decoder over the bytes each read brought; reading
// them, and when, is the back end's.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace plat::lines {

class LineInput {
public:
    // utf8: a character beyond ASCII comes as UTF-8 and is the CP437 key of the same glyph (or none);
    // otherwise each byte is a key of its own code.
    explicit LineInput(bool utf8) : utf8_(utf8) {}

    // What a read brought. "\n", "\r\n" and a lone "\r" each end a line with ENTER (13); a character
    // cut between two reads waits for its other bytes.
    void arrived(std::string_view bytes);

    bool has_key() const { return !keys_.empty(); }
    // A key of the line the game is reading is still there: the next key does not begin a line the
    // game has not yet come to. A line is typed, as a player at a terminal types a key, only when the
    // game first takes a key from it, so that a pipe of many lines plays as they would typed one by one.
    bool line_waiting() const { return !keys_.empty() && !keys_.front().starts_line; }
    // The next key goes on with the line the game is reading, short of its end: a key typed in the
    // middle of a line.
    bool mid_line() const { return line_waiting() && keys_.front().code != kEnter; }
    int take_key();  // only when has_key()

    static constexpr int kEnter = 13;

private:
    struct Key {
        int code;
        bool starts_line;
    };
    void push(int code);

    bool utf8_;
    std::deque<Key> keys_;
    bool line_begun_ = false;  // the last key queued was not the end of a line
    bool after_cr_ = false;    // the last byte was a CR, whose LF (if it comes next) is the same line end
    std::string partial_;      // the first bytes of a UTF-8 character not yet whole
};

}  // namespace plat::lines
