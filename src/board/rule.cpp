// The board's rule where it takes more than a line: a press's reach and its count modulo colours + 1,
// one press in the grid's states, and the replay of a press list.
#include "board/rule.h"

// Only the first entries of reached, as many as the returned count, are written; the rest stay
// unset, so a caller must stop there. Light 1 spreading gives 1, 7, 2 and returns 3.
int PressReach(int n, bool spread, int (&reached)[5]) {
    if (!IsLight(n)) return 0;
    const int y = RowOfLight(n);
    const int x = ColumnOfLight(n);
    int count = 0;
    reached[count++] = n;
    if (!spread) return count;
    const int around[4][2] = {{y + 1, x}, {y - 1, x}, {y, x + 1}, {y, x - 1}};
    for (const auto& place : around)
        if (OnGrid(place[0], place[1])) reached[count++] = LightNumber(place[0], place[1]);
    return count;
}

int AdvanceLight(int light, int count, int colours) {
    const int m = colours + 1;
    // C++ lets % return a negative remainder, so m is added back: light 0, count -1, colours 3
    // gives -1, then 3.
    return ((light + count) % m + m) % m;
}

int NextState(int state, int colours) {
    int light = state;
    // Clamping comes before the step so that a leftover state 3 with one colour becomes 1, then 0,
    // returned as -1.
    if (light > colours) light = colours;
    if (light < 1) light = 0;
    light = AdvanceLight(light, 1, colours);
    return light == 0 ? -1 : light;
}

void PressLights(Lights* lights, int n, int count, int colours, bool spread) {
    int reached[5];
    const int many = PressReach(n, spread, reached);
    for (int k = 0; k < many; ++k) {
        int& light = (*lights)[static_cast<std::size_t>(reached[k] - 1)];
        light = AdvanceLight(light, count, colours);
    }
}

void ReplayPresses(int colours, const std::function<int()>& next, const std::function<void(int)>& press) {
    int last = 0;
    for (int n = next(); n != 0; n = next()) {
        // last stays put on a skip, so with one colour a run A A A presses A once.
        if (PassedOver(n, last, colours)) continue;
        last = n;
        press(n);
    }
}

Lights ReplayLights(const std::string& presslist, int colours, bool spread) {
    Lights lights{};
    std::size_t at = 0;
    auto next = [&] {
        // Codes of no light are skipped here because returning their 0 would end the replay early.
        while (at < presslist.size()) {
            const int n = CodeLight(static_cast<unsigned char>(presslist[at++]));
            if (n != 0) return n;
        }
        return 0;
    };
    ReplayPresses(colours, next, [&](int n) { PressLights(&lights, n, 1, colours, spread); });
    return lights;
}
