/*
 * Draws a jagged bolt between two points by rewriting the LineRenderer on its own object and an
 * optional glow line. OnEnabled fills the timer so the next OnLateFrame calls Regenerate, which
 * then repeats once refreshInterval has passed. Both lines get the same points and flicker, so the
 * glow follows the bolt.
 */
#include "engine/render/lightning_bolt_effect.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/render/line_renderer.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"

namespace engine {

Vector3 LightningBoltEffect::StartPoint() const {
    const SceneObject* start = startPointObject.Get();
    return (start ? start->GetTransform() : GetTransform()).Position();
}

bool LightningBoltEffect::Regenerate() {
    const SceneObject* end = endPointObject.Get();
    LineRenderer* line = Owner().GetComponent<LineRenderer>();
    // Returns before touching either line, so the last shape stays.
    if (!end || !line) return false;
    const Vector3 a = StartPoint();
    const Vector3 b = end->GetTransform().Position();
    const Vector3 along = b - a;
    // Two directions across the bolt to push its inner points along.
    Vector3 side = glm::cross(math::Normalize(along), math::Up);
    // A vertical bolt is parallel to Up, which leaves a cross product near zero with no usable
    // direction.
    if (glm::dot(side, side) < 1e-6f) side = math::Right;
    side = math::Normalize(side);
    const Vector3 other = math::Normalize(glm::cross(math::Normalize(along), side));
    const int n = std::max(segments, 1);
    std::vector<Vector3> points(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        Vector3 p = a + along * t;
        // Widest in the middle, pinned at both ends.
        const float reach = jitter * std::sqrt(std::sin(t * glm::pi<float>()));
        // The ends stay exactly on a and b. Reach is the full jitter at t = 0.5 and about 0.84 of
        // it at 0.25.
        if (i > 0 && i < n)
            p += (side * Random::Range(-1.0f, 1.0f) + other * Random::Range(-1.0f, 1.0f)) * reach;
        points[static_cast<size_t>(i)] = p;
    }
    // Scales width and alpha together: flicker 0.4 gives a factor from 0.6 to 1.
    const float k = flicker > 0 ? 1 - Random::Range(0.0f, std::min(flicker, 1.0f)) : 1.0f;
    auto draw = [&](LineRenderer& strip, float w, Color c) {
        strip.worldSpace = true;
        strip.SetPositions(points);
        strip.startWidth = w * k;
        strip.endWidth = w * k * 0.7f;  // thinning as it strikes
        strip.startColor = {c.r, c.g, c.b, c.a * k};
        strip.endColor = strip.startColor;
    };
    draw(*line, width, color);
    if (LineRenderer* g = glow.Get()) draw(*g, glowWidth, glowColor);
    return true;
}

void LightningBoltEffect::OnEnabled() {
    sinceRefresh = refreshInterval;  // a fresh shape on the first frame shown
}

void LightningBoltEffect::OnLateFrame() {
    sinceRefresh += Time::DeltaTime();
    if (sinceRefresh < refreshInterval) return;
    // Time beyond the interval is dropped, so a long frame gives one new shape without a burst
    // afterwards.
    sinceRefresh = 0;
    Regenerate();
}

}  // namespace engine
