// The high-score loader on any highsco<n>.sav, for a colour count the first byte chooses. After
// loading, every name ends with its line end, holds no other, and fits its 21 bytes; saving the table
// and loading it again gives the same table (nothing in a loaded table breaks the next save). Loading
// an existing file never writes it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "platform/headless.h"
#include "store/scores.h"
#include "store/settings.h"
#include "support/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size < 1) return 0;
    nocolours = static_cast<std::int16_t>(1 + bytes[0] % 3);
    std::string file(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::string name = "highsco" + std::to_string(nocolours) + ".sav";
    support::Harness h;
    support::write_file(name, file);
    h.run([] { GetHighScores(); });

    for (int k = 0; k < 10; ++k) {
        const char* held = champs[k];
        std::size_t length = strnlen(held, sizeof champs[k]);
        FUZZ_CHECK(length < sizeof champs[k], "name %d has no terminator", k);
        FUZZ_CHECK(length >= 1 && length <= 20 && held[length - 1] == '\n', "name %d does not end with its line end",
                   k);
        FUZZ_CHECK(std::memchr(held, '\n', length - 1) == nullptr, "name %d holds a second line end", k);
    }
    FUZZ_CHECK(support::read_file(name) == file, "loading rewrote the file");

    char names[10][21];
    std::int16_t levels_held[10], scores_held[10];
    std::memcpy(names, champs, sizeof names);
    std::memcpy(levels_held, highlevels, sizeof levels_held);
    std::memcpy(scores_held, highscores, sizeof scores_held);
    bool saved = false;
    h.run([&] { saved = PutHighScores(); });
    FUZZ_CHECK(saved, "the table could not be saved");
    std::memset(champs, 'x', sizeof champs);
    h.run([] { GetHighScores(); });
    for (int k = 0; k < 10; ++k) {
        FUZZ_CHECK(std::strcmp(names[k], champs[k]) == 0, "name %d changed by a save and a load", k);
        FUZZ_CHECK(levels_held[k] == highlevels[k] && scores_held[k] == highscores[k], "entry %d: %d %d became %d %d",
                   k, levels_held[k], scores_held[k], highlevels[k], highscores[k]);
    }
    return 0;
}
