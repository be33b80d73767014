// The web back end. The screen model goes to the page's canvas each time the game waits; keys come
// from the page's key events, which arrive as the bytes a terminal would send and go through the
// terminal's input pump and decoder, so that every key means what it means in the terminal. With
// each new screen go the screen's parts as JSON: its click targets, which tell the page what a click
// or a tap does, the account of what it shows for the page's own layouts of the screen, and what
// changed since the screen before, in words (the describer's sentences). The game's blocking waits become the browser's
// through ASYNCIFY: the game's stack is put aside while the page runs, and taken up again when a key or the end of a
// wait comes. The page never calls into the game while it is put aside: it queues what the player did, and the game
// takes it when it looks for keys. Tones go to the page's Web Audio oscillator. The page's side of each call lives in
// web/page.js (the Module.quendar* functions).
#include "platform/web_backend.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/describe.h"
#include "platform/input_pump.h"
#include "platform/parts.h"

// The page's side. Each is a call into page.js; the asynchronous ones suspend the game until the
// promise they await settles. The JavaScript inside is laid out by hand.
// clang-format off
// count cells: a character and an attribute each; parts is the screen's parts as JSON when they
// changed since the last call, else null.
EM_JS(void, quendar_js_present, (const std::uint8_t* cells, int count, int col, int row, int visible,
                                 const char* parts), {
    Module.quendarPresent(HEAPU8.subarray(cells, cells + 2 * count), col, row, visible !== 0,
                          parts ? UTF8ToString(parts) : null);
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
        while (!pump_.has_key()) {
            quendar_js_key_arrives();
            page_ran();
            take();
        }
        return pump_.take_key();
    }

    bool key_waiting() override {
        present();
        take();
        return pump_.has_key();
    }

    void tone(int hz) override { quendar_js_tone(hz); }
    void tone_off() override { quendar_js_tone(0); }

    void wait_ms(int ms) override {
        present();
        if (ms > 0) {
            emscripten_sleep(static_cast<unsigned>(ms));
            page_ran();
        }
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
    // (whole, since a browser hands over a whole key at a time), and a click as its key's byte.
    void take() {
        char buffer[256];
        int n;
        while ((n = quendar_js_take(buffer, sizeof buffer)) > 0)
            pump_.arrived_whole(std::string_view(buffer, static_cast<std::size_t>(n)));
    }

    // The page has run since the last screen was handed over, and has taken its sentences: the next
    // ones say what changed since that screen. Screens handed over while the page does not run (one
    // after another, with no wait between) are told together, from the last one it took.
    void page_ran() { told_ = sent_; }

    // The screen as the page draws it (each cell's character and attribute, row by row), and when any
    // cell or its tag has changed, the parts, with what changed since the screen last told.
    void present() {
        bool changed = !known_;
        std::size_t k = 0;
        for (int row = 1; row <= kRows; ++row) {
            for (int col = 1; col <= kColumns; ++col, ++k) {
                const Cell& cell = screen().at(col, row);
                if (cell == shown_[k]) continue;
                shown_[k] = cell;
                changed = true;
            }
        }
        std::string parts;
        if (changed) {
            for (std::size_t i = 0; i < kCells; ++i) {
                bytes_[2 * i] = shown_[i].ch;
                bytes_[2 * i + 1] = shown_[i].attr;
            }
            std::vector<std::string> said = known_ ? describe_change(told_, screen()) : describe_screen(screen());
            parts = parts_json(read_parts(screen()), &said);
            sent_ = screen();
            known_ = true;
        }
        quendar_js_present(bytes_.data(), static_cast<int>(kCells), screen().cursor_col(), screen().cursor_row(),
                           screen().cursor_visible() ? 1 : 0, changed ? parts.c_str() : nullptr);
    }

    static constexpr const char* kPageFolder = "/page";  // page.js's PAGE_DIR
    static constexpr std::size_t kCells = kColumns * kRows;
    std::array<Cell, kCells> shown_{};  // the cells as last handed over, tags and all
    std::array<std::uint8_t, kCells * 2> bytes_{};
    Screen sent_;  // the screen as last handed over
    Screen told_;  // the last screen whose sentences the page has had the chance to take
    bool known_ = false;
    terminal::InputPump pump_;  // keys typed or clicked and not yet read by the game
};

WebBackend* g_backend = nullptr;

}  // namespace

void start() {
    if (g_backend == nullptr) g_backend = new WebBackend();  // lives as long as the page
    install_backend(g_backend);
}

}  // namespace plat::web
