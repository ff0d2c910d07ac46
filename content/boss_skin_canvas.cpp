/*
 * Builds one table of signed noise, a value per texture pixel, which the canvas uses to mottle its
 * bands. The first call does the work and later calls return the same table.
 */
#include "content/boss_skin_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace content::boss_skin {

// Smooth value noise in [-128, 128], a few pixels across, the same for every look: two lattices of
// random values, each blended bilinearly.
const std::vector<int16_t>& Grain() {
    static const std::vector<int16_t> grain = [] {
        uint32_t seed = 2463534242u;
        auto lattice = [&seed](int cell) {
            // sample also reads the next column and row, so the lattice needs a spare one: for
            // cell 12, n is 23 and pixel 255 reads columns 21 and 22.
            const int n = kSize / cell + 2;
            std::vector<float> values(n * n);
            for (float& v : values) {
                // The state must start nonzero, as shifts and xors would keep zero at zero.
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                v = static_cast<float>(seed & 0xffff) / 65535.0f;
            }
            return std::pair{values, n};
        };
        const auto [coarse, nc] = lattice(12);
        const auto [fine, nf] = lattice(5);
        auto sample = [](const std::vector<float>& v, int n, int cell, int x, int y) {
            const int ix = x / cell, iy = y / cell;
            const float tx = static_cast<float>(x % cell) / cell, ty = static_cast<float>(y % cell) / cell;
            const float* row = &v[iy * n + ix];
            const float low = row[0] + (row[1] - row[0]) * tx, top = row[n] + (row[n + 1] - row[n]) * tx;
            return low + (top - low) * ty;
        };
        std::vector<int16_t> out(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Weighting by cell size gives the coarse lattice 12/17 of the result, which stays
                // from 0 to 1.
                const float n = (sample(coarse, nc, 12, x, y) * 12 + sample(fine, nf, 5, x, y) * 5) / 17;
                out[y * kSize + x] = static_cast<int16_t>(std::lround((n - 0.5f) * 256));
            }
        return out;
    }();
    return grain;
}

}  // namespace content::boss_skin
