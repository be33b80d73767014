// The web back end. The screen model goes to the page's canvas each time the game waits; keys come
// from the page's key events, which arrive as the bytes a terminal would send and go through the
// terminal's own decoder, so that every key means what it means in the terminal. With each new
// screen goes the key a click on each of its cells stands for (the pointer table), so that the page
// knows at once what a click or a tap does. The game's blocking waits become the browser's through
// ASYNCIFY: the game's stack is put aside while the page runs, and taken up again when a key or the
// end of a wait comes. The page never calls into the game while it is put aside: it queues what the
// player did, and the game takes it when it looks for keys. Tones go to the page's Web Audio
// oscillator. The page's side of each call lives in web/page.js (the Module.quendar* functions).
#include "platform/web_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/pointer.h"

// The page's side. Each is a call into page.js; the asynchronous ones suspend the game until the
// promise they await settles. The JavaScript inside is laid out by hand.
// clang-format off
EM_JS(void, quendar_js_present, (const std::uint8_t* cells, const std::int16_t* clicks, int col, int row, int visible), {
    Module.quendarPresent(HEAPU8.subarray(cells, cells + 4000), HEAP16.subarray(clicks >> 1, (clicks >> 1) + 2000),
                          col, row, visible !== 0);
});
// Copies the bytes of what the player typed or clicked since the last call (at most size); their count.
EM_JS(int, quendar_js_take, (char* buffer, int size), {
    var bytes = Module.quendarTake(size);
    HEAPU8.set(bytes, buffer);
    return bytes.length;
});
EM_ASYNC_JS(void, quendar_js_key_arrives, (), { await Module.quendarKeyArrives(); });
EM_JS(void, quendar_js_tone, (int hz), { Module.quendarTone(hz); });
EM_ASYNC_JS(void, quendar_js_end, (int status), { await Module.quendarEnded(status); });
// clang-format on

namespace plat::web {

namespace {

class WebBackend final : public Backend {
public:
    int read_key() override {
        present();
        take();
        while (keys_.empty()) {
            quendar_js_key_arrives();
            take();
        }
        int code = keys_.front();
        keys_.pop_front();
        return code;
    }

    bool key_waiting() override {
        present();
        take();
        return !keys_.empty();
    }

    void tone(int hz) override { quendar_js_tone(hz); }
    void tone_off() override { quendar_js_tone(0); }

    void wait_ms(int ms) override {
        present();
        if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
    }

    std::int64_t clock_seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }

    // The page's own files (the rules) stand in for the installed copies: served with the page and
    // put outside the game's folder, so that the browser's storage never holds them.
    std::string installed_file(const char* name) override {
        std::string path = std::string(kPageFolder) + "/" + name;
        struct stat info {};
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? path : std::string();
    }

    [[noreturn]] void end_process(int status) override {
        quendar_js_tone(0);
        present();
        // The page says that the game has ended and starts a fresh one when asked; this one is over
        // and never resumes.
        for (;;) quendar_js_end(status);
    }

private:
    // What the page queued, as keys: the bytes of each key event as a terminal would send them
    // (complete, since a browser hands over a whole key at a time), and a click as its key's byte.
    void take() {
        char buffer[256];
        int n;
        while ((n = quendar_js_take(buffer, sizeof buffer)) > 0) {
            std::string_view bytes(buffer, static_cast<std::size_t>(n));
            keys::Skip skip = keys::Skip::kNone;
            while (!bytes.empty()) {
                keys::Decoded d = keys::decode(bytes, true, skip);
                if (d.used <= 0) break;
                for (int i = 0; i < d.count; ++i) keys_.push_back(d.codes[static_cast<std::size_t>(i)]);
                bytes.remove_prefix(static_cast<std::size_t>(d.used));
            }
        }
    }

    // The screen as the page draws it (each cell's character and attribute, row by row), and when it
    // has changed, the key a click on each cell stands for (-1 for none).
    void present() {
        std::array<std::uint8_t, kCells * 2> fresh{};
        std::size_t i = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kColumns; ++col) {
                const Cell& cell = screen().at(col, row);
                fresh[i++] = cell.ch;
                fresh[i++] = cell.attr;
            }
        }
        if (fresh != cells_ || !clicks_known_) {
            cells_ = fresh;
            std::vector<int> map = pointer::key_map(screen());
            for (std::size_t k = 0; k < kCells; ++k) clicks_[k] = static_cast<std::int16_t>(map[k] != 0 ? map[k] : -1);
            clicks_known_ = true;
        }
        quendar_js_present(cells_.data(), clicks_.data(), screen().cursor_col(), screen().cursor_row(),
                           screen().cursor_visible() ? 1 : 0);
    }

    static constexpr const char* kPageFolder = "/page";  // page.js's PAGE_DIR
    static constexpr std::size_t kCells = kColumns * kRows;
    std::array<std::uint8_t, kCells * 2> cells_{};
    std::array<std::int16_t, kCells> clicks_{};
    bool clicks_known_ = false;
    std::deque<int> keys_;  // keys typed or clicked and not yet read by the game
};

WebBackend* g_backend = nullptr;

}  // namespace

void start() {
    if (g_backend == nullptr) g_backend = new WebBackend();  // lives as long as the page
    install_backend(g_backend);
}

}  // namespace plat::web
