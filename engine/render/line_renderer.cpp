/*
 * Holds the points of a line strip and paints the soft picture a strip's material can use. Access
 * to a single point goes through a bounds check that throws, while the bulk calls copy out or
 * replace the list in one go. No drawing happens here; the point methods only read or change
 * `positions`.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

size_t Checked(int index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(count));
    return static_cast<size_t>(index);
}

}  // namespace

const std::shared_ptr<Texture>& LineRenderer::SoftEdgeTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        // The strip's v runs across it: one column of texels, repeated along u.
        constexpr int kAcross = 32, kAlong = 2;
        auto t = std::make_shared<Texture>();
        t->name = "LineSoftEdge";
        t->width = kAlong;
        t->height = kAcross;
        t->rgba.resize(kAlong * kAcross * 4);
        for (int y = 0; y < kAcross; ++y) {
            // Distance of the row's centre from the strip's middle, 0 to 1. Row 0 gives 0.96875
            // and ends with alpha 1; rows 15 and 16 give 0.03125 and alpha 250.
            const float d = std::abs((static_cast<float>(y) + 0.5f) / kAcross * 2 - 1);
            // A hot core a third of the width inside a soft falloff.
            const float cover =
                std::clamp(0.55f * std::exp(-d * d * 6) + 0.45f * std::exp(-d * d * 40), 0.0f, 1.0f);
            for (int x = 0; x < kAlong; ++x) {
                uint8_t* p = &t->rgba[static_cast<size_t>(y * kAlong + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(255 * cover));
            }
        }
        return t;
    }();
    return texture;
}

// A negative count empties the line; shrinking keeps the leading points.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return positions[Checked(index, positions.size())];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    positions[Checked(index, positions.size())] = position;
}

int LineRenderer::GetPositions(std::span<Vector3> out) const {
    const size_t n = std::min(out.size(), positions.size());
    std::copy_n(positions.begin(), n, out.begin());
    // The full count, not the number copied: 5 points into room for 2 copies 2 and returns 5.
    return PositionCount();
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    positions.assign(points.begin(), points.end());
}

}  // namespace engine
