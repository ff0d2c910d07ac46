/*
 * Paints the hand pictures from geometric shapes. MakePose measures how far every texel lies from
 * each part of the hand, for a given fingertip height; Paint turns those distances into colours
 * for one palette and wraps the texture in a sprite whose pivot is the fingertip. BuiltIn combines
 * two poses with three palettes into six sprites. Distances are in grid steps, and Shape converts
 * them to texels to smooth the edges.
 */
#include "overlay/hand_sprites.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

using engine::Color;
using engine::Sprite;
using engine::Texture;
using engine::Vector2;

namespace {

// Shapes are laid out on a 128 x 160 grid and drawn at this many texels per grid step.
constexpr int kTexelsPerStep = 2;
constexpr int kGridWidth = 128;
constexpr int kGridHeight = 160;
constexpr float kOutline = 3.5f;
constexpr float kFingerX = 48;
constexpr float kFingerRadius = 12;
// A finger pressed into the screen is seen foreshortened.
constexpr float kLiftedTipY = 154;
constexpr float kPressedTipY = 134;

struct Palette {
    Color fill;
    Color outline;
    Color sleeve;
};

// Signed distances in grid steps: negative inside.
float Segment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    // The clamp keeps the nearest point between a and b, which gives capsules their round ends.
    // The two points must differ, or the division is by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    return Segment(p, a, b) - radius;
}

// The box is shrunk by the radius and the distance to it lowered by the same amount, which rounds
// the corners. For min {30, 22}, max {108, 92} and radius 20, the point {118, 57} gives q = {30,
// -15} and 30 - 20 = 10, its distance from the right edge.
float RoundBox(Vector2 p, Vector2 min, Vector2 max, float radius) {
    const Vector2 half = (max - min) * 0.5f;
    const Vector2 q = glm::abs(p - (min + half)) - (half - radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Straight-alpha "over".
void Blend(uint8_t* pixel, Color c, float coverage) {
    const float srcA = c.a * coverage;
    // Also keeps the division by outA below away from zero.
    if (srcA <= 0) return;
    const float dstA = pixel[3] / 255.0f;
    const float outA = srcA + dstA * (1 - srcA);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        const float dst = pixel[i] / 255.0f;
        pixel[i] = static_cast<uint8_t>(std::lround((src[i] * srcA + dst * dstA * (1 - srcA)) / outA * 255));
    }
    pixel[3] = static_cast<uint8_t>(std::lround(outA * 255));
}

// A filled shape with an outline inside its edge, antialiased over about a texel.
void Shape(uint8_t* pixel, float distance, Color fill, Color outline) {
    const float texels = distance * kTexelsPerStep;
    const float coverage = std::clamp(0.5f - texels, 0.0f, 1.0f);
    // The fill takes over from the outline about 7 texels inside the edge (3.5 * 2): 0 at 6.5, 1
    // at 7.5.
    const float inner = std::clamp(-texels - kOutline * kTexelsPerStep + 0.5f, 0.0f, 1.0f);
    const Color c{glm::mix(outline.r, fill.r, inner), glm::mix(outline.g, fill.g, inner),
                  glm::mix(outline.b, fill.b, inner), 1};
    Blend(pixel, c, coverage);
}

constexpr int kTexWidth = kGridWidth * kTexelsPerStep;
constexpr int kTexHeight = kGridHeight * kTexelsPerStep;

// The signed distances of the hand's parts at every texel, worked out once per finger pose and
// painted in every palette.
struct Pose {
    float tipY;
    struct Texel {
        float sleeve, hand, crease, thumb;
    };
    std::vector<Texel> texels;
};

Pose MakePose(float tipY) {
    Pose pose{tipY, {}};
    pose.texels.reserve(static_cast<size_t>(kTexWidth * kTexHeight));
    const Vector2 fingerBase{kFingerX, 80};
    const Vector2 fingerTop{kFingerX, tipY - kFingerRadius};
    const Vector2 knuckles[] = {{70, 88}, {86, 84}, {100, 77}};
    for (int y = 0; y < kTexHeight; ++y) {
        for (int x = 0; x < kTexWidth; ++x) {
            // Measured at the texel's centre: texel 0 lies at 0.25 grid steps.
            const Vector2 p = (Vector2(x, y) + 0.5f) / static_cast<float>(kTexelsPerStep);
            // The minimum of the distances joins the shapes, so palm, finger and knuckles share
            // one outline.
            float hand = std::min(RoundBox(p, {30, 22}, {108, 92}, 20),
                                  Capsule(p, fingerBase, fingerTop, kFingerRadius));
            for (const Vector2 k : knuckles) hand = std::min(hand, glm::length(p - k) - 11);
            // Creases between the curled fingers.
            float crease = std::min(Segment(p, {78, 70}, {78, 86}), Segment(p, {93, 66}, {93, 80}));
            crease = std::min(crease, Segment(p, {60, 74}, {60, 88}));
            pose.texels.push_back(
                {RoundBox(p, {36, -10}, {104, 26}, 6), hand, crease, Capsule(p, {36, 48}, {66, 62}, 10)});
        }
    }
    return pose;
}

std::shared_ptr<Sprite> Paint(const Pose& pose, const Palette& palette, const std::string& name) {
    auto texture = std::make_shared<Texture>();
    texture->name = name;
    texture->width = kTexWidth;
    texture->height = kTexHeight;
    texture->rgba.assign(pose.texels.size() * 4, 0);
    for (size_t i = 0; i < pose.texels.size(); ++i) {
        const Pose::Texel& t = pose.texels[i];
        uint8_t* pixel = &texture->rgba[i * 4];
        // Later parts cover earlier ones: the hand hides the sleeve's top and the thumb lies over
        // the palm.
        Shape(pixel, t.sleeve, palette.sleeve, palette.outline);
        Shape(pixel, t.hand, palette.fill, palette.outline);
        // Only inside the hand. A crease is solid up to 1.5 grid steps from its line, half
        // strength at 1.75 and gone at 2.
        if (t.hand < 0)
            Blend(pixel, palette.outline, std::clamp((2.0f - t.crease) * kTexelsPerStep, 0.0f, 1.0f));
        Shape(pixel, t.thumb, palette.fill, palette.outline);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    sprite->rect = {0, 0, kTexWidth, kTexHeight};
    // As fractions of the picture: 48 / 128 = 0.375 across, and 154 / 160 = 0.9625 up when lifted.
    sprite->pivot = {kFingerX / kGridWidth, pose.tipY / kGridHeight};
    return sprite;
}

}  // namespace

HandSprites HandSprites::BuiltIn() {
    const Palette palettes[] = {
        {{0.96f, 0.80f, 0.66f, 1}, {0.35f, 0.20f, 0.12f, 1}, {0.20f, 0.40f, 0.80f, 1}},
        {{0.98f, 0.98f, 0.98f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.88f, 0.88f, 0.88f, 1}},
        {{0.55f, 0.36f, 0.24f, 1}, {0.18f, 0.09f, 0.05f, 1}, {0.80f, 0.18f, 0.18f, 1}},
    };
    const Pose lifted = MakePose(kLiftedTipY);
    const Pose pressed = MakePose(kPressedTipY);
    HandSprites sprites;
    int type = 1;
    for (const Palette& palette : palettes) {
        const std::string name = "hand" + std::to_string(type++);
        // Both lists grow together, because HandController picks from either with the same index.
        sprites.fingerUp.push_back(Paint(lifted, palette, name + "_up"));
        sprites.fingerDown.push_back(Paint(pressed, palette, name + "_down"));
    }
    return sprites;
}
