#pragma once

#include <array>
#include <memory>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace content::boss_skin {

// The boss's skin is one texture per look, painted in code over the same layout: the mesh's texture
// coordinates and the painter both come from here, so a bruise painted on the cheek lands on the
// cheek. Angles go round a part's upright axis, 0 straight ahead (the face's side, -z in bone space)
// and positive toward +x; heights are in the rig's standing space (the feet at 0), the head's in the
// head bone's space.
enum class Part { Head, Torso, ArmL, ArmR, LegL, LegR, Hand };

constexpr int kSize = 256;

// Heights each part's texture spans.
constexpr float kHeadBottom = -0.04f, kHeadTop = 0.77f;
constexpr float kTorsoBottom = 1.02f, kTorsoTop = 2.84f;
constexpr float kArmBottom = 1.16f, kArmTop = 2.56f;
constexpr float kLegBottom = 0.18f, kLegTop = 1.40f;
constexpr float kBeltHeight = 1.33f;

// The face, in the head bone's space (the +x eye; the other mirrors it).
constexpr engine::Vector3 kEye{0.13f, 0.45f, -0.32f};
constexpr float kEyeRadius = 0.085f;
constexpr float kMouthHeight = 0.235f;

// Texture coordinate of a point on `part` at `angle` (radians) and `height`. For the hand, `angle`
// and `height` are the x and y of the fist's outward normal.
engine::Vector2 Uv(Part part, float angle, float height);
// The angle of a point (x, z) about its part's axis.
float AngleOf(float x, float z);

// What each look shows on the skin.
enum class Look { Normal, Angry, Hurt25, Hurt50, Hurt75, Burnt, KnockedOut, Count };

// The painted skin of every look, made on first use and shared from then on.
const std::array<std::shared_ptr<engine::Texture>, static_cast<size_t>(Look::Count)>& Skins();
// The x-ray skull's face (dark sockets) on an otherwise white texture; the skeleton mesh maps its
// skull by Uv(Part::Head, ...) like the body's head.
const std::shared_ptr<engine::Texture>& XraySkin();

}  // namespace content::boss_skin
