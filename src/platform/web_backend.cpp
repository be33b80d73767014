// The web back end. The screen model goes to the page's canvas each time the game waits; keys come
// from the page's key events, which arrive as the bytes a terminal would send and go through the
// terminal's own decoder, so that every key means what it means in the terminal; a click or tap is
// turned into keys by the pointer table. The game's blocking waits become the browser's through
// ASYNCIFY: the game's stack is put aside while the page runs, and taken up again when a key or the
// end of a wait comes. Tones go to the page's Web Audio oscillator. The page's side of each call
// lives in web/page.js (the Module.quendar* functions).
#include "platform/web_backend.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string_view>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/pointer.h"

// The page's side. Each is a call into page.js; the asynchronous ones suspend the game until the
// promise they await settles.
EM_JS(void, quendar_js_present, (const std::uint8_t* cells, int col, int row, int visible), {
    Module.quendarPresent(HEAPU8.subarray(cells, cells + 4000), col, row, visible !== 0);
});
EM_ASYNC_JS(void, quendar_js_key_arrives, (), { await Module.quendarKeyArrives(); });
EM_JS(void, quendar_js_tone, (int hz), { Module.quendarTone(hz); });
EM_ASYNC_JS(void, quendar_js_end, (int status), { await Module.quendarEnded(status); });

namespace plat::web {

namespace {

class WebBackend final : public Backend {
public:
    // Keys as a terminal would send them for one key event of the page: complete, since a browser
    // hands over a whole key at a time.
    void typed(std::string_view bytes) {
        keys::Skip skip = keys::Skip::None;
        while (!bytes.empty()) {
            keys::Decoded d = keys::decode(bytes, true, skip);
            if (d.used <= 0) break;
            for (int i = 0; i < d.count; ++i) keys_.push_back(d.codes[static_cast<std::size_t>(i)]);
            bytes.remove_prefix(static_cast<std::size_t>(d.used));
        }
    }

    // The keys a click on a cell stands for, as the screen shows it now; how many there were.
    int clicked(int col, int row) {
        std::vector<int> codes = pointer::keys_at(screen(), col, row);
        for (int code : codes) keys_.push_back(code);
        return static_cast<int>(codes.size());
    }

    int read_key() override {
        present();
        while (keys_.empty()) quendar_js_key_arrives();
        int code = keys_.front();
        keys_.pop_front();
        return code;
    }

    bool key_waiting() override {
        present();
        return !keys_.empty();
    }

    void tone(int hz) override { quendar_js_tone(hz); }
    void tone_off() override { quendar_js_tone(0); }

    void wait_ms(int ms) override {
        present();
        if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    [[noreturn]] void end_process(int status) override {
        quendar_js_tone(0);
        present();
        // The page says that the game has ended and starts a fresh one when asked; this one is over
        // and never resumes.
        for (;;) quendar_js_end(status);
    }

private:
    // The screen as the page draws it: each cell's character and attribute, row by row.
    void present() {
        std::size_t i = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kColumns; ++col) {
                const Cell& cell = screen().at(col, row);
                cells_[i++] = cell.ch;
                cells_[i++] = cell.attr;
            }
        }
        quendar_js_present(cells_.data(), screen().cursor_col(), screen().cursor_row(),
                           screen().cursor_visible() ? 1 : 0);
    }

    std::array<std::uint8_t, 2 * kColumns * kRows> cells_{};
    std::deque<int> keys_;  // keys typed or clicked and not yet read by the game
};

WebBackend* g_backend = nullptr;

}  // namespace

void start() {
    if (g_backend == nullptr) g_backend = new WebBackend();  // lives as long as the page
    install_backend(g_backend);
}

}  // namespace plat::web

// What the page calls. Each returns at once; a game waiting for a key is woken by the page itself.
extern "C" {

EMSCRIPTEN_KEEPALIVE void quendar_web_typed(const char* bytes) {
    if (plat::web::g_backend != nullptr) plat::web::g_backend->typed(bytes);
}

EMSCRIPTEN_KEEPALIVE int quendar_web_clicked(int col, int row) {
    return plat::web::g_backend != nullptr ? plat::web::g_backend->clicked(col, row) : 0;
}

// The Unicode code point the page shows for a CP437 code.
EMSCRIPTEN_KEEPALIVE int quendar_web_unicode(int code) {
    return static_cast<int>(plat::cp437::to_unicode(static_cast<std::uint8_t>(code)));
}

}
