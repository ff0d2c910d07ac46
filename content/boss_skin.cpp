/*
 * Turns a point on a body part, given as an angle and a height, into a place on the shared
 * texture. Uv serves the mesh, while Px and Scale serve the painter; they read one region table,
 * so paint and mesh line up.
 */
#include "content/boss_skin.hpp"

#include <algorithm>
#include <cmath>

#include "content/boss_skin_canvas.hpp"

namespace content::boss_skin {
namespace {

using engine::Vector2;

// The head gets the most room, and its angles are spread so the face gets over half of it.
constexpr Region kRegions[] = {
    {0, 128, 192, 128, kHeadBottom, kHeadTop, 0.37f},  // Head
    {0, 0, 128, 128, kTorsoBottom, kTorsoTop, 0.43f},  // Torso
    {128, 0, 32, 128, kArmBottom, kArmTop, 0.14f},     // ArmL
    {160, 0, 32, 128, kArmBottom, kArmTop, 0.14f},     // ArmR
    {192, 0, 32, 128, kLegBottom, kLegTop, 0.17f},     // LegL
    {224, 0, 32, 128, kLegBottom, kLegTop, 0.17f},     // LegR
    {192, 128, 64, 32, -1, 1, 1},                      // Hand: by the fist's normal
};

}  // namespace

const Region& RegionOf(Part part) {
    // The enum value is the index, so kRegions must keep the order of Part.
    return kRegions[static_cast<int>(part)];
}

float Across(Part part, float angle) {
    // The sine widens the front: -90 to 90 degrees takes about 0.15 to 0.85 of the region.
    if (part == Part::Head) return 0.5f + 0.5f * std::sin(angle / 2);
    if (part == Part::Hand) return 0.5f + 0.45f * angle;
    return 0.5f + angle / (2 * kPi);
}

Vector2 Px(Part part, float angle, float height) {
    const Region& r = RegionOf(part);
    const float t = std::clamp((height - r.bottom) / (r.top - r.bottom), 0.0f, 1.0f);
    return {r.x + Across(part, angle) * (r.w - 1), r.y + t * (r.h - 1)};
}

Vector2 Scale(Part part, float angle) {
    const Region& r = RegionOf(part);
    // This is the slope of Across in pixels per radian; the head's falls to zero at the back.
    const float perRadian =
        part == Part::Head ? 0.25f * std::cos(angle / 2) * (r.w - 1) : (r.w - 1) / (2 * kPi);
    return {perRadian / r.radius, (r.h - 1) / (r.top - r.bottom)};
}

float AngleOf(float x, float z) {
    return std::atan2(x, -z);
}

Vector2 Uv(Part part, float angle, float height) {
    const Region& r = RegionOf(part);
    const float t = std::clamp((height - r.bottom) / (r.top - r.bottom), 0.0f, 1.0f);
    const float s = std::clamp(Across(part, angle), 0.0f, 1.0f);
    // The added 0.5 moves from whole-number pixel positions to texture coordinates, where pixel
    // centres lie at halves.
    return {(r.x + 0.5f + s * (r.w - 1)) / kSize, (r.y + 0.5f + t * (r.h - 1)) / kSize};
}

}  // namespace content::boss_skin
