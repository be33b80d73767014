// The benchmark's fixed sessions: the game played on the headless back end from keys computed as it
// goes, on a virtual clock, with the terminal renderer flushed into a sink wherever the terminal back
// end shows the screen. Every flush is recorded (the screen, the bytes, where in the session it fell)
// so that the same sequence of screens can be replayed through another renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"
#include "platform/screen.h"

namespace bench {

// A sink that keeps a running count of the bytes sent, and the bytes of the last send.
class CountingSink final : public plat::Sink {
public:
    void send(std::string_view bytes) override {
        total += bytes.size();
        ++sends;
        last.assign(bytes);
    }
    std::size_t total = 0;
    std::size_t sends = 0;
    std::string last;
};

// One flush as the game made it: the screen it showed, the bytes our renderer sent for it, and the
// number of keys read and scrambles dealt before it.
struct Flush {
    plat::Screen screen;
    std::size_t bytes = 0;
    int keys = 0;
    int scrambles = 0;
};

// The sessions the benchmark measures.
struct Session {
    std::vector<Flush> flushes;
    // Index ranges [first, last) into flushes.
    struct Range {
        std::size_t first = 0;
        std::size_t last = 0;
    };
    Range first_screen;   // the normal game's first board, drawn on a terminal of unknown contents
    Range one_move;       // one press of an inner cell: five cells, the counters, the prompt
    Range level;          // one whole level of the normal game, its success messages included
    char move_label = 0;  // the cell pressed in one_move
    int level_number = 0;
};

// The normal game from a cold terminal, levels 1 to 6 solved by the scramble's record (with one
// stray press and its undoing in each level), stopped at the first prompt of level 7.
Session normal_session(long seed);
// The practice game for exactly `moves` moves (mostly the hint, one in six a stray cell), then '.',
// GAME OVER and ENTER.
std::vector<Flush> practice_session(long seed, int moves);
// The title screen as the player first sees it: the screen shown while the game waits for ENTER.
plat::Screen title_screen();

}  // namespace bench
