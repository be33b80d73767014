// The terminal's terminfo entry through ncurses' libtinfo, loaded at run time as the sound library
// is: the game builds with nothing but a compiler, and a system without the library plays with the
// rules of thumb. Only two capabilities are read, once, before the terminal is set up.
#include "platform/terminfo.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace plat::terminal {

namespace {

// The library's functions the game calls, as ncurses declares them (TERMINAL taken as opaque).
struct Library {
    int (*setupterm)(const char*, int, int*) = nullptr;
    int (*tigetnum)(const char*) = nullptr;
    int (*tigetflag)(const char*) = nullptr;
    void* (*set_curterm)(void*) = nullptr;
    int (*del_curterm)(void*) = nullptr;
};

// The library, or nullptr; ncurses builds that fold the terminfo functions into libncursesw itself
// are tried after libtinfo.
const Library* library() {
    static const Library* loaded = []() -> const Library* {
        for (const char* name : {"libtinfo.so.6", "libtinfo.so.5", "libncursesw.so.6", "libncurses.so.6"}) {
            void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) continue;
            static Library found;
            found.setupterm = reinterpret_cast<int (*)(const char*, int, int*)>(dlsym(handle, "setupterm"));
            found.tigetnum = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "tigetnum"));
            found.tigetflag = reinterpret_cast<int (*)(const char*)>(dlsym(handle, "tigetflag"));
            found.set_curterm = reinterpret_cast<void* (*)(void*)>(dlsym(handle, "set_curterm"));
            found.del_curterm = reinterpret_cast<int (*)(void*)>(dlsym(handle, "del_curterm"));
            if (found.setupterm && found.tigetnum && found.tigetflag && found.set_curterm && found.del_curterm)
                return &found;
            dlclose(handle);
        }
        return nullptr;
    }();
    return loaded;
}

}  // namespace

std::optional<Terminfo> read_terminfo(const char* term) {
    const Library* lib = library();
    if (lib == nullptr || term == nullptr || *term == '\0') return std::nullopt;
    int status = 0;
    // With a status to fill, setupterm prints nothing; -1 as the descriptor: no window is measured.
    if (lib->setupterm(term, -1, &status) != 0 || status != 1) return std::nullopt;
    Terminfo entry{lib->tigetnum("colors"), lib->tigetflag("bce") == 1};
    if (entry.colours < 0) entry.colours = -1;  // absent or cancelled
    lib->del_curterm(lib->set_curterm(nullptr));
    return entry;
}

Drawing choose_drawing(const char* term, const char* no_color, const std::optional<Terminfo>& entry) {
    bool asked_none = no_color != nullptr && *no_color != '\0';
    if (entry) return {!asked_none && entry->colours >= 8, entry->erase_fills};
    return {!asked_none, term == nullptr || std::strncmp(term, "screen", 6) != 0};
}

const Drawing& terminal_drawing() {
    static const Drawing drawing = [] {
        const char* term = std::getenv("TERM");
        return choose_drawing(term, std::getenv("NO_COLOR"), read_terminfo(term));
    }();
    return drawing;
}

}  // namespace plat::terminal
