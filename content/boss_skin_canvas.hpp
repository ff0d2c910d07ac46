#pragma once

// The painter behind the boss's skins, for boss_skin's own sources: where each part lies on the
// texture, and a canvas that paints soft shapes kept inside one part.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "content/boss_skin.hpp"

namespace content::boss_skin {

inline constexpr float kPi = 3.14159265f;

struct Region {
    int x, y, w, h;
    float bottom, top;  // heights at the first and last row
    float radius;       // of the part, to turn metres round it into angle
};

const Region& RegionOf(Part part);
// How far across its region a point of `part` at `angle` lies, from 0 to 1.
float Across(Part part, float angle);
// Pixel coordinates (centres at whole numbers) of a point on a part.
engine::Vector2 Px(Part part, float angle, float height);
// Pixels per metre across and up a part at `angle`.
engine::Vector2 Scale(Part part, float angle);
// Smooth value noise in [-128, 128], a few pixels across, the same for every look.
const std::vector<int16_t>& Grain();

// An RGBA8 picture painted with soft shapes, each kept inside one part's region.
class Canvas {
  public:
    Canvas() : rgba(kSize * kSize * 4, 255) {}  // white

    void Fill(Part part, engine::Color color, float grain) {
        Band(part, RegionOf(part).bottom, RegionOf(part).top, color, grain);
    }
    // The rows of `part` between two heights, all round, mottled by `grain`.
    void Band(Part part, float low, float high, engine::Color color, float grain, float alpha = 1) {
        const Region& r = RegionOf(part);
        const int y0 = std::max(static_cast<int>(std::lround(Px(part, 0, low).y)), r.y);
        const int y1 = std::min(static_cast<int>(std::lround(Px(part, 0, high).y)), r.y + r.h - 1);
        const auto& noise = Grain();
        // In fixed point: the paint is laid on whole rows of thousands of pixels.
        const int amount = static_cast<int>(grain * 256);
        const uint32_t a = static_cast<uint32_t>(alpha * 256), keep = 256 - a;
        const uint32_t channel[3] = {Byte(color.r), Byte(color.g), Byte(color.b)};
        for (int y = y0; y <= y1; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const auto k = static_cast<uint32_t>(256 + amount * noise[y * kSize + x] / 256);
                uint8_t* p = &rgba[(y * kSize + x) * 4];
                for (int i = 0; i < 3; ++i) {
                    const uint32_t paint = std::min<uint32_t>(255, (channel[i] * k) >> 8);
                    p[i] = static_cast<uint8_t>((p[i] * keep + paint * a) >> 8);
                }
            }
    }
    // An ellipse of `size` metres (full width and height) turned by `turn` degrees, its edge
    // fading over `soft` of its radius (0: a crisp edge).
    void Spot(Part part, float angle, float height, engine::Vector2 size, engine::Color color,
              float alpha = 1, float soft = 0, float turn = 0) {
        const engine::Vector2 c = Px(part, angle, height);
        const engine::Vector2 radius = glm::max(size * Scale(part, angle) * 0.5f, engine::Vector2(0.5f));
        const float cs = std::cos(glm::radians(turn)), sn = std::sin(glm::radians(turn));
        // The box round the turned ellipse.
        const engine::Vector2 reach{std::hypot(radius.x * cs, radius.y * sn) + 1,
                                    std::hypot(radius.x * sn, radius.y * cs) + 1};
        const float edge = std::max(soft, 1.0f / std::min(radius.x, radius.y));
        Each(
            part, c - reach, c + reach,
            [&](engine::Vector2 p) {
                const engine::Vector2 d = p - c;
                const engine::Vector2 q{(d.x * cs + d.y * sn) / radius.x, (-d.x * sn + d.y * cs) / radius.y};
                return std::clamp((1 - glm::length(q)) / edge, 0.0f, 1.0f);
            },
            color, alpha);
    }
    // A stroke `width` metres wide through points given as (angle, height).
    void Stroke(Part part, std::initializer_list<engine::Vector2> points, float width, engine::Color color,
                float alpha = 1) {
        const engine::Vector2* prev = nullptr;
        for (const engine::Vector2& p : points) {
            if (prev) Segment(part, *prev, p, width, color, alpha);
            prev = &p;
        }
    }
    void Segment(Part part, engine::Vector2 from, engine::Vector2 to, float width, engine::Color color,
                 float alpha = 1) {
        const engine::Vector2 a = Px(part, from.x, from.y), b = Px(part, to.x, to.y);
        const engine::Vector2 scale = Scale(part, (from.x + to.x) / 2);
        const float half = std::max(width * 0.5f * std::min(scale.x, scale.y), 0.6f);
        const engine::Vector2 reach(half + 1), ab = b - a;
        const float length2 = std::max(glm::dot(ab, ab), 1e-6f);
        Each(
            part, glm::min(a, b) - reach, glm::max(a, b) + reach,
            [&](engine::Vector2 p) {
                const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
                return std::clamp(half - glm::length(p - (a + ab * t)) + 0.5f, 0.0f, 1.0f);
            },
            color, alpha);
    }

    // Gives its bytes to a texture of kSize x kSize.
    void MoveInto(engine::Texture& texture) && { texture.rgba = std::move(rgba); }

  private:
    static uint8_t Byte(float v) {
        return static_cast<uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255 + 0.5f);
    }
    void Blend(int x, int y, engine::Color color, float alpha) {
        uint8_t* p = &rgba[(y * kSize + x) * 4];
        p[0] = Byte(p[0] / 255.0f + (color.r - p[0] / 255.0f) * alpha);
        p[1] = Byte(p[1] / 255.0f + (color.g - p[1] / 255.0f) * alpha);
        p[2] = Byte(p[2] / 255.0f + (color.b - p[2] / 255.0f) * alpha);
    }
    template <typename Coverage>
    // Blends `color` over the pixels of the box from `low` to `high` (clipped to the part) by
    // `coverage` of each pixel's position.
    void Each(Part part, engine::Vector2 low, engine::Vector2 high, Coverage coverage, engine::Color color,
              float alpha) {
        const Region& r = RegionOf(part);
        const int x0 = std::max(r.x, static_cast<int>(std::floor(low.x)));
        const int x1 = std::min(r.x + r.w - 1, static_cast<int>(std::ceil(high.x)));
        const int y0 = std::max(r.y, static_cast<int>(std::floor(low.y)));
        const int y1 = std::min(r.y + r.h - 1, static_cast<int>(std::ceil(high.y)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float a = coverage(engine::Vector2(x, y)) * alpha;
                if (a > 0) Blend(x, y, color, a);
            }
    }

    std::vector<uint8_t> rgba;  // first row at the bottom, as textures keep it
};

}  // namespace content::boss_skin
