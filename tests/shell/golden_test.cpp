// The screens a whole-screen check serves best, reached by playing the game from its start with the
// keys a player types (the clock standing still, so every deal is the same), each compared with its
// golden file: the screen model's 80 x 25, and what a terminal of 80 x 24 shows of it once the
// renderer has left a blank row out. tools/regen-golden.sh writes the files again.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/render.h"
#include "shell/menu.h"
#include "support/game_test.h"
#include "support/golden_checks.h"
#include "support/vt.h"

namespace {

struct Scene {
    const char* name;  // the golden files' name: NAME.txt (80 x 25) and NAME-80x24.txt
    const char* keys;  // typed from the start; the screen is taken when the game waits for the next
};
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

// The saved board the "saved" scene loads: the example board of the rules, two colours.
constexpr const char* kCross = "Cross\r\n12A[A 100\r\n\r\n";

const Scene kScenes[] = {
    {"title", ""},
    {"menu", "\r"},
    {"normal", "\r1"},
    {"practice", "\r2"},
    {"designer", "\r3mine\rMine\rabh"},
    {"wildcat", "\r4wild\rWild\rab"},
    {"saved", "\r5cross\ra"},
    {"topten", "\r7"},
    {"settings", "\r8"},
    {"farewell", "\r0"},
};

class Sink final : public plat::Sink {
public:
    void send(std::string_view bytes) override { bytes_ += bytes; }
    std::string bytes_;
};

// What a terminal of cols x rows shows after the renderer's first flush of the screen into it.
std::string Window(const plat::Screen& screen, int cols, int rows) {
    std::optional<plat::Placement> placement = plat::place(screen, cols, rows);
    if (!placement) return "the screen does not fit a window of " + std::to_string(cols) + " x " + std::to_string(rows);
    Sink sink;
    plat::Renderer renderer(sink);
    renderer.flush(screen, *placement);
    support::Vt vt(cols, rows);
    vt.feed(sink.bytes_);
    std::string left_out;
    for (int row = 1; row <= plat::kRows; ++row)
        if (!placement->shown(row)) left_out += (left_out.empty() ? "" : ", ") + std::to_string(row);
    std::string note = std::to_string(cols) + " x " + std::to_string(rows) +
                       (left_out.empty() ? "" : ": screen rows left out " + left_out);
    return support::TerminalImage(vt, cols, rows, note);
}

class GoldenScreen : public support::GameTest, public ::testing::WithParamInterface<Scene> {
protected:
    GoldenScreen() : GameTest(0) {}
};

TEST_P(GoldenScreen, MatchesItsFiles) {
    const Scene& scene = GetParam();
    support::write_file("cross.brd", kCross);
    h.keys(scene.keys);
    ASSERT_EQ(h.run([] { QuendarMain(); }).how, headless::Ended::kKeysRanOut);
    support::ExpectGolden(scene.name, support::ScreenImage(h.screen()));
    support::ExpectGolden(std::string(scene.name) + "-80x24", Window(h.screen(), 80, 24));
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreen, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
