// Par by Gaussian elimination modulo colours + 1. The modulus 4 is no field, but a matrix over the
// integers modulo 4 is invertible exactly when each column in turn offers a pivot that is odd (a
// unit), so the elimination takes only unit pivots and gives up when a column has none.
#include "board/par.h"

#include <map>
#include <vector>

namespace {

// The inverse of v modulo m, for v a unit; 0 when it is none.
int Inverse(int v, int m) {
    for (int k = 1; k < m; ++k)
        if (v * k % m == 1) return k;
    return 0;
}

using Matrix = std::vector<std::vector<int>>;

// The inverse of the press rule modulo m, worked out once per modulus; empty when there is none.
const Matrix& PressRuleInverse(int m) {
    static std::map<int, Matrix> inverses;
    auto found = inverses.find(m);
    if (found != inverses.end()) return found->second;
    // [A | I], A[i][j] = 1 when a press of light j changes light i.
    Matrix rows(kLights, std::vector<int>(2 * kLights, 0));
    for (int j = 0; j < kLights; ++j) {
        Lights column{};
        PressLight(&column, j, 1, m - 1);
        for (int i = 0; i < kLights; ++i) rows[i][j] = column[i];
        rows[j][kLights + j] = 1;
    }
    Matrix inverse;
    bool invertible = true;
    for (int c = 0; c < kLights && invertible; ++c) {
        int pivot = c;
        while (pivot < kLights && Inverse(rows[pivot][c], m) == 0) ++pivot;
        if (pivot == kLights) {
            invertible = false;
            break;
        }
        std::swap(rows[c], rows[pivot]);
        const int scale = Inverse(rows[c][c], m);
        for (int& v : rows[c]) v = v * scale % m;
        for (int r = 0; r < kLights; ++r) {
            const int factor = rows[r][c];
            if (r == c || factor == 0) continue;
            for (int k = 0; k < 2 * kLights; ++k) rows[r][k] = ((rows[r][k] - factor * rows[c][k]) % m + m) % m;
        }
    }
    if (invertible)
        for (const auto& row : rows) inverse.emplace_back(row.begin() + kLights, row.end());
    return inverses.emplace(m, std::move(inverse)).first->second;
}

}  // namespace

void PressLight(Lights* lights, int cell, int count, int colours) {
    PressLights(lights, cell + 1, count, colours, true);
}

Lights BoardLights(const BoardHeader& header) {
    return ReplayLights(header.presslist, header.colours, header.version != 2);
}

std::optional<PressCounts> SolvePresses(const Lights& lights, int colours) {
    const int m = colours + 1;
    const Matrix& inverse = PressRuleInverse(m);
    if (inverse.empty()) return std::nullopt;
    // Presses x with A x + lights = 0: x = A^-1 (-lights).
    PressCounts counts{};
    for (int i = 0; i < kLights; ++i) {
        int sum = 0;
        for (int j = 0; j < kLights; ++j) sum += inverse[i][j] * (m - lights[static_cast<std::size_t>(j)] % m);
        counts[static_cast<std::size_t>(i)] = sum % m;
    }
    return counts;
}

int ParOf(const Lights& lights, int colours) {
    const auto counts = SolvePresses(lights, colours);
    if (!counts) return -1;
    int par = 0;
    for (int c : *counts) par += c;
    return par;
}

int BoardPar(const BoardHeader& header) { return ParOf(BoardLights(header), header.colours); }
