// The web page's entry: the game on the page's back end, with the options the page's address asks
// for (?silent, ?patterns) and the board it opens with (#board=CODE, #daily, #daily=DATE). The page
// has mounted the game's folder from the browser's storage and made it the current one before this
// runs. Also what the page asks the game about the boards that travel: the board on view, a code's
// par and link, today's result and statistics, a past day's fault and link, and what is wrong with the
// board the address named.
#include <emscripten.h>
#include <sys/stat.h>

#include <string>

#include "board/boardcode.h"
#include "board/daily.h"
#include "board/par.h"
#include "core/patterns.h"
#include "modes/savedboard.h"
#include "platform/platform.h"
#include "platform/web_backend.h"
#include "shell/menu.h"

// Whether the page's address names the option.
// clang-format off
EM_JS(int, quendar_js_option, (const char* name), { return Module.quendarOptions[UTF8ToString(name)] ? 1 : 0; });
// The end of the page's address from its "#", its escapes decoded where they read: "#daily",
// "#daily=DATE", "#board=CODE", anything else or "".
EM_JS(void, quendar_js_first, (char* buffer, int size), { stringToUTF8(Module.quendarFirst || "", buffer, size); });
// clang-format on

namespace {

constexpr char kDailyLink[] = "#daily";
constexpr char kPastDayLink[] = "#daily=";

// What is wrong with the board the page's address named: null when it names none or one that
// opens.
const char* firstfault = nullptr;

// What the page's address opens with. A code that does not read as a board's leaves the title
// screen first, as ever, as does an address that names no board; the page says why.
FirstBoard First() {
    static char words[kBoardCodeReadMost + 16];
    quendar_js_first(words, sizeof words);
    const std::string first = words;
    FirstBoard board;
    if (first == kDailyLink) {
        board.kind = FirstBoard::Kind::kDaily;
    } else if (first.rfind(kPastDayLink, 0) == 0) {
        // a past day's board; a date that is none leaves the title, said with the date as the
        // terminal says it
        const char* date = first.c_str() + sizeof kPastDayLink - 1;
        if (const char* fault = ReadDay(date, plat::local_date(), &board.day)) {
            static std::string said;
            said = "'" + std::string(date) + "' " + fault;
            firstfault = said.c_str();
        } else {
            board.kind = FirstBoard::Kind::kDaily;
        }
    } else if (first.rfind(kBoardLinkMark, 0) == 0) {
        firstfault = DecodeBoard(CodeOfLink(first), &board.puzzle);
        if (firstfault == nullptr) board.kind = FirstBoard::Kind::kPuzzle;
    } else if (first.size() > 1) {
        firstfault = "the address names no board (it ends in #board=CODE, #daily or #daily=DATE)";
    }
    return board;
}

}  // namespace

extern "C" {

// The code of the board on view, "" when none.
EMSCRIPTEN_KEEPALIVE const char* quendar_board_on_view() { return boardonview.c_str(); }

// What is wrong with a code, or "" when it reads as a board's.
EMSCRIPTEN_KEEPALIVE const char* quendar_code_fault(const char* code) {
    BoardHeader header{};
    const char* fault = DecodeBoard(CodeOfLink(code), &header);
    return fault == nullptr ? "" : fault;
}

// The par of a code's board; -1 when the code does not read as a board's.
EMSCRIPTEN_KEEPALIVE int quendar_code_par(const char* code) {
    BoardHeader header{};
    return DecodeBoard(CodeOfLink(code), &header) == nullptr ? BoardPar(header) : -1;
}

// The end of the link that opens a code's board (or the board of a link or text holding one).
EMSCRIPTEN_KEEPALIVE const char* quendar_board_link(const char* text) {
    static std::string link;
    link = LinkEndOf(text);
    return link.c_str();
}

// What is wrong with the board the page's address named, or "" when it named none or one that opens.
EMSCRIPTEN_KEEPALIVE const char* quendar_first_fault() { return firstfault == nullptr ? "" : firstfault; }

// Today's result line once solved, "" before.
EMSCRIPTEN_KEEPALIVE const char* quendar_result() { return dailyresult.c_str(); }

// The statistics of the day's colour count once its board is solved, a line each; "" before.
EMSCRIPTEN_KEEPALIVE const char* quendar_stats() { return dailystats.c_str(); }

// The end of the link that opens a past day's board ("#daily=2026-12-25"), or "" when its date is
// none or its board cannot be dealt.
EMSCRIPTEN_KEEPALIVE const char* quendar_day_link(const char* text) {
    static std::string link;
    plat::Date day{};
    link = ReadDay(text, plat::local_date(), &day) == nullptr ? kPastDayLink + std::string(text) : "";
    return link.c_str();
}
}

int main() {
    // The runtime starts with every permission masked off: each file a save replaced would get mode
    // 0 and refuse the next save.
    umask(022);
    plat::set_silent(quendar_js_option("silent") != 0);
    patterns = quendar_js_option("patterns") != 0 ? 1 : 0;
    plat::web::start();  // first: a past day's date is checked against the page's clock
    const FirstBoard first = First();
    QuendarMain(first);
}
