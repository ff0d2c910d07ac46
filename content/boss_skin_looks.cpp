/*
 * Paints the boss's texture for each look, and the x-ray skull, by layering soft shapes on a
 * Canvas. For a look, Skins picks a palette, Body lays the skin, trousers and lasting marks, and
 * Paint adds the face and the damage. Later paint covers earlier paint, so the order of calls
 * decides what is seen. The damage stages build on one another: Hurt75 starts with Hurt50, which
 * starts with Hurt25. The tan looks share one body painting, and the finished textures are kept in
 * function statics.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "content/boss_skin.hpp"
#include "content/boss_skin_canvas.hpp"
#include "content/painted.hpp"

// What each look paints on the skin: the body, the face and the damage.

namespace content::boss_skin {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::math::Lerp;

float Deg(float degrees) {
    return glm::radians(degrees);
}

// Where the +x eye shows on the head's texture: its middle, half-sizes in metres on the skin, and
// the angle it looks out at.
struct EyeSpot {
    float angle, height, halfWidth, halfHeight, lookAngle;
};
// Projects the eye's edges and its front onto angles round the head, with `side` as 1 or -1 to
// mirror the result. For side 1 the edges lie at about 0.14 and 0.59 radians, so the middle is
// 0.37 and the half-width 0.226 * 0.37 = 0.084 metres. lookAngle comes from the eye's foremost
// point, about 0.31, so a pupil placed there sits a little nearer the nose than the middle of the
// eye.
EyeSpot Eye(float side) {
    const float inner = AngleOf(kEye.x - kEyeRadius, kEye.z), outer = AngleOf(kEye.x + kEyeRadius, kEye.z);
    const float front = AngleOf(kEye.x, kEye.z - kEyeRadius);
    const float radius = RegionOf(Part::Head).radius;
    return {side * (inner + outer) / 2, kEye.y, (outer - inner) / 2 * radius, kEyeRadius, side * front};
}

struct Palette {
    Color skin, pants, brows, lips;
    float grain;
};

enum class EyeKind { Glare, Furious, BlackEye, SwollenShut, Wide, Crossed };
enum class MouthKind { Sneer, Shout, Flat, Wobbly, Grimace, Gasp, TongueOut };

constexpr Color kWhite{0.97f, 0.96f, 0.92f, 1}, kPupil{0.08f, 0.06f, 0.05f, 1};
constexpr Color kBlood{0.62f, 0.02f, 0.03f, 1}, kBruise{0.42f, 0.2f, 0.45f, 1},
    kBruiseCore{0.3f, 0.12f, 0.32f, 1};
constexpr Color kGauze{0.96f, 0.95f, 0.9f, 1}, kPlaster{0.95f, 0.78f, 0.6f, 1};

// Each eye is painted from the back forward: bruise, white, pupil, glint, then the lid, which has
// to come last to cut off the top of what lies under it. Not every kind uses all the layers.
void Eyes(Canvas& c, EyeKind kind, const Palette& p) {
    for (float side : {-1.0f, 1.0f}) {
        const EyeSpot e = Eye(side);
        const Vector2 size{e.halfWidth * 2, e.halfHeight * 2};
        // `cover` runs from 0, with the edge at the top of the eye, to 1, with it at the bottom.
        // For 0.28 the edge lies at 0.45 + 0.085 * 0.44, about 0.487.
        auto lid = [&](float tilt, float cover) {
            // Skin over the top `cover` of the eye, its lower edge tilted down toward the nose.
            const float edge = e.height + e.halfHeight * (1 - 2 * cover),
                        slope = std::tan(Deg(tilt)) * e.halfWidth;
            // The patch is as tall as the eye and centred half that height above the edge, so its
            // lower rim meets the edge. It is wider than the eye so that the corners are covered
            // too, and multiplying the turn by `side` mirrors the tilt.
            c.Spot(Part::Head, e.angle, edge + e.halfHeight, size * Vector2(1.4f, 1), p.skin, 1, 0,
                   tilt * side);
            // A line along the lid's edge, lower at the nose end when `tilt` is positive. Dividing
            // by 0.37 turns metres on the skin back into an angle, so this number must match the
            // head's radius in the region table, which Eye multiplied by.
            c.Stroke(Part::Head,
                     {{e.angle - side * e.halfWidth / 0.37f, edge - slope},
                      {e.angle + side * e.halfWidth / 0.37f, edge + slope}},
                     0.02f, p.brows);
        };
        switch (kind) {
            case EyeKind::Glare:
            case EyeKind::BlackEye:
                // Only the -x eye is blackened. The bruise goes down before the white, so it shows
                // as a ring round an eye that is otherwise the same as in Glare.
                if (kind == EyeKind::BlackEye && side < 0) {
                    c.Spot(Part::Head, e.angle, e.height - 0.01f, size * 1.7f, kBruiseCore, 0.9f, 0.5f);
                    c.Spot(Part::Head, e.angle, e.height - 0.01f, size * 1.25f, {0.2f, 0.06f, 0.18f, 1}, 0.9f,
                           0.3f);
                }
                c.Spot(Part::Head, e.angle, e.height, size * 0.95f, kWhite);
                c.Spot(Part::Head, e.lookAngle, e.height - 0.012f, {0.085f, 0.09f}, kPupil);
                c.Spot(Part::Head, e.lookAngle + 0.03f, e.height + 0.005f, {0.02f, 0.02f}, kWhite);
                lid(16, 0.28f);
                break;
            case EyeKind::Furious:
                c.Spot(Part::Head, e.angle, e.height, size * 0.95f, {1.0f, 0.93f, 0.75f, 1});
                // One red vein from near each corner of the eye to just beside the pupil. The
                // small pupil is painted afterwards, and the lid then hides whatever reaches too
                // high.
                for (float k : {-1.0f, 1.0f})
                    c.Stroke(Part::Head,
                             {{e.angle + k * e.halfWidth / 0.37f * 0.8f, e.height},
                              {e.lookAngle + k * 0.05f, e.height - 0.01f}},
                             0.008f, {0.85f, 0.05f, 0.05f, 1});
                c.Spot(Part::Head, e.lookAngle, e.height - 0.015f, {0.04f, 0.04f}, kPupil);
                lid(28, 0.3f);
                break;
            case EyeKind::SwollenShut:
                c.Spot(Part::Head, e.angle, e.height - 0.01f, size * 1.8f, kBruiseCore, 0.95f, 0.5f);
                // The -x eye is swollen to a dark slit with no white at all, while the other still
                // looks out from under a lid that covers 0.45 of it. The negative tilt raises that
                // lid's edge at the nose, the opposite of the angry looks.
                if (side < 0) {
                    c.Spot(Part::Head, e.angle, e.height, size * 1.15f, {0.45f, 0.15f, 0.4f, 1}, 1, 0.3f);
                    c.Stroke(Part::Head,
                             {{e.angle - 0.2f, e.height - 0.005f}, {e.angle + 0.2f, e.height + 0.005f}},
                             0.014f, {0.12f, 0.03f, 0.1f, 1});
                } else {
                    c.Spot(Part::Head, e.angle, e.height, size * 0.85f, kWhite);
                    c.Spot(Part::Head, e.lookAngle, e.height - 0.02f, {0.06f, 0.065f}, kPupil);
                    lid(-8, 0.45f);
                }
                break;
            // There is no lid here, so the whole white shows round a tiny pupil.
            case EyeKind::Wide:
                c.Spot(Part::Head, e.angle, e.height + 0.005f, size * 1.05f, kWhite);
                c.Spot(Part::Head, e.lookAngle, e.height, {0.035f, 0.035f}, kPupil);
                break;
            case EyeKind::Crossed: {
                c.Spot(Part::Head, e.angle, e.height - 0.01f, size * 1.6f, {0.25f, 0.3f, 0.22f, 1}, 0.7f,
                       0.6f);
                const float w = e.halfWidth / 0.37f, h = e.halfHeight * 0.8f;
                // The two passes draw opposite diagonals of the same box, one falling and one
                // rising, which together make an X in place of the eye.
                for (float k : {-1.0f, 1.0f})
                    c.Stroke(
                        Part::Head,
                        {{e.angle - w, e.height - 0.015f - k * h}, {e.angle + w, e.height - 0.015f + k * h}},
                        0.04f, kPupil);
                break;
            }
        }
    }
}

// A positive `tilt` in degrees pulls the inner ends down into a scowl, and a negative one lifts
// them into a pained look. With 24, `rise` is about 0.045, so the inner end drops from 0.565 to
// 0.52 and the outer end climbs to about 0.59.
void Brows(Canvas& c, float tilt, float thickness, Color color) {
    for (float side : {-1.0f, 1.0f}) {
        const EyeSpot e = Eye(side);
        const float inner = e.angle - side * 0.3f, outer = e.angle + side * 0.28f;
        const float y = kEye.y + 0.115f;
        const float rise = std::tan(Deg(tilt)) * 0.1f;
        c.Stroke(Part::Head,
                 {{inner, y - rise}, {(inner + outer) / 2, y + rise * 0.1f}, {outer, y + rise * 0.6f}},
                 thickness, color);
    }
}

// Each mouth is laid out round kMouthHeight, with the dark opening first and teeth, tongue or lips
// over it. Angles are not mirrored here, so a shape may be lopsided on purpose: the sneer lifts
// only its +x corner.
void Mouth(Canvas& c, MouthKind kind, const Palette& p) {
    const float y = kMouthHeight;
    const Color dark{0.22f, 0.04f, 0.04f, 1};
    switch (kind) {
        case MouthKind::Sneer:
            c.Stroke(Part::Head,
                     {{-0.3f, y - 0.005f}, {-0.1f, y - 0.012f}, {0.12f, y - 0.004f}, {0.3f, y + 0.03f}},
                     0.022f, dark);
            c.Stroke(Part::Head, {{-0.2f, y - 0.035f}, {0.15f, y - 0.032f}}, 0.02f, p.lips, 0.6f);
            break;
        // The dark opening must come first, since the two rows of teeth and the tongue are smaller
        // spots lying inside it. The lip line is stroked last, over the upper rim.
        case MouthKind::Shout:
            c.Spot(Part::Head, 0, y + 0.01f, {0.25f, 0.11f}, dark);
            c.Spot(Part::Head, 0, y + 0.045f, {0.19f, 0.035f}, kWhite);
            c.Spot(Part::Head, 0, y - 0.025f, {0.14f, 0.025f}, kWhite);
            c.Spot(Part::Head, 0, y - 0.008f, {0.11f, 0.035f}, {0.8f, 0.22f, 0.25f, 1});
            c.Stroke(Part::Head,
                     {{-0.36f, y - 0.02f},
                      {-0.3f, y + 0.05f},
                      {0, y + 0.07f},
                      {0.3f, y + 0.05f},
                      {0.36f, y - 0.02f}},
                     0.015f, p.lips);
            break;
        case MouthKind::Flat:
            c.Stroke(Part::Head, {{-0.28f, y}, {0.28f, y + 0.004f}}, 0.022f, dark);
            break;
        case MouthKind::Wobbly:
            c.Stroke(Part::Head,
                     {{-0.3f, y - 0.025f}, {-0.15f, y}, {0, y - 0.02f}, {0.15f, y}, {0.3f, y - 0.03f}},
                     0.024f, dark);
            break;
        case MouthKind::Grimace:
            c.Spot(Part::Head, 0, y, {0.26f, 0.07f}, dark);
            c.Spot(Part::Head, 0, y, {0.23f, 0.045f}, kWhite);
            // The dark lines split the white strip into separate teeth, so they have to follow it.
            for (float a : {-0.2f, -0.1f, 0.0f, 0.1f, 0.2f})
                c.Stroke(Part::Head, {{a, y - 0.025f}, {a, y + 0.025f}}, 0.008f, dark);
            c.Spot(Part::Head, 0.06f, y + 0.012f, {0.035f, 0.028f}, dark);  // a tooth knocked out
            break;
        case MouthKind::Gasp:
            c.Spot(Part::Head, 0, y - 0.005f, {0.12f, 0.1f}, dark);
            c.Spot(Part::Head, 0, y - 0.03f, {0.07f, 0.04f}, {0.7f, 0.2f, 0.2f, 1});
            break;
        case MouthKind::TongueOut:
            c.Stroke(Part::Head, {{-0.3f, y + 0.02f}, {-0.1f, y}, {0.15f, y - 0.005f}, {0.3f, y + 0.015f}},
                     0.024f, dark);
            c.Spot(Part::Head, 0.12f, y - 0.06f, {0.09f, 0.12f}, {0.9f, 0.35f, 0.45f, 1});
            c.Stroke(Part::Head, {{0.12f, y - 0.02f}, {0.12f, y - 0.09f}}, 0.01f, {0.65f, 0.15f, 0.25f, 1});
            break;
    }
}

// Three soft ovals of shrinking size go on top of each other: a faint brownish halo, the purple
// middle and a dark core. `size` is the height of the halo in metres; with 0.2 the halo is 0.24 by
// 0.2 and the core 0.1 by 0.084. The soft edges let the skin's mottling show through at the rim.
void Bruise(Canvas& c, Part part, float angle, float height, float size, float turn = 0) {
    c.Spot(part, angle, height, {size * 1.2f, size}, {0.55f, 0.35f, 0.25f, 1}, 0.5f, 0.8f, turn);
    c.Spot(part, angle, height, {size * 0.95f, size * 0.8f}, kBruise, 0.85f, 0.6f, turn);
    c.Spot(part, angle, height, {size * 0.5f, size * 0.42f}, kBruiseCore, 0.8f, 0.6f, turn);
}

// A red slash with a drip of blood from its lower end.
void Cut(Canvas& c, Part part, Vector2 from, Vector2 to, float drip) {
    // The wide, half-transparent stroke is the reddened skin, and the narrow one over it is the
    // wound itself.
    c.Segment(part, from, to, 0.06f, {0.8f, 0.25f, 0.22f, 1}, 0.7f);
    c.Segment(part, from, to, 0.026f, kBlood);
    // Points are (angle, height) and heights grow upward, so the smaller y is the lower end; for a
    // level cut `to` is taken. A `drip` of zero or less leaves the blood out.
    const Vector2 low = from.y < to.y ? from : to;
    if (drip > 0) {
        c.Stroke(part, {low, {low.x, low.y - drip}}, 0.02f, kBlood);
        c.Spot(part, low.x, low.y - drip, {0.03f, 0.035f}, kBlood);
    }
}

void Stitches(Canvas& c, Part part, Vector2 from, Vector2 to) {
    c.Segment(part, from, to, 0.012f, {0.55f, 0.25f, 0.25f, 1});
    // The seam is crossed at 20, 40, 60 and 80 percent of its length, which leaves both ends free.
    // The cross stitches have a fixed slant and do not turn with the seam.
    for (int i = 1; i < 5; ++i) {
        const Vector2 p = from + (to - from) * (i / 5.0f);
        c.Segment(part, {p.x - 0.08f, p.y - 0.02f}, {p.x + 0.08f, p.y + 0.02f}, 0.008f, kPupil);
    }
}

// A sticking plaster crossed on the skin.
void Plaster(Canvas& c, Part part, float angle, float height, float turn) {
    // The same strip is painted twice, the second time turned by a right angle, and the small
    // darker pad then covers the place where they cross.
    for (float t : {turn, turn + 90}) c.Spot(part, angle, height, {0.22f, 0.075f}, kPlaster, 1, 0, t);
    c.Spot(part, angle, height, {0.07f, 0.07f}, {0.82f, 0.58f, 0.46f, 1});
}

// Gauze wrapped round a part between two heights, with a blood stain.
void Bandage(Canvas& c, Part part, float low, float high, float stainAngle) {
    // The gauze is opaque and goes all the way round, so it hides damage already painted between
    // these heights. Anything meant to show on top of it has to be painted after this call.
    c.Band(part, low, high, kGauze, 0.12f);
    // Thin grey lines every 0.05 metres look like the overlapping turns. From 1.3 to 1.55 they
    // start at 1.335 and end at 1.535, five in all.
    for (float h = low + 0.035f; h < high; h += 0.05f)
        c.Band(part, h, h + 0.006f, {0.78f, 0.76f, 0.7f, 1}, 0);
    c.Spot(part, stainAngle, (low + high) / 2, {0.08f, (high - low) * 0.5f}, {0.7f, 0.08f, 0.08f, 1}, 0.8f,
           0.6f);
}

// Paints everything that does not depend on the damage: skin, trousers, chest, tattoo, scar.
void Body(Canvas& c, const Palette& p, bool scar) {
    // Fill paints the whole region opaquely, so it must come before every other mark on that part.
    for (Part part : {Part::Head, Part::Torso, Part::ArmL, Part::ArmR, Part::Hand})
        c.Fill(part, p.skin, p.grain);
    for (Part part : {Part::LegL, Part::LegR}) {
        c.Fill(part, p.pants, 0.25f);
        // A darker seam runs the full height of the leg on both sides, at 95 degrees from the
        // front.
        for (float side : {-1.0f, 1.0f})
            c.Stroke(part, {{side * Deg(95), kLegBottom}, {side * Deg(95), kLegTop}}, 0.012f,
                     Lerp(p.pants, {0, 0, 0, 1}, 0.4f));
    }
    // The torso's texture reaches down below the belt, so its lowest rows, up to 1.37, are painted
    // as trousers to continue the legs.
    c.Band(Part::Torso, kTorsoBottom, kBeltHeight + 0.04f, p.pants, 0.25f);
    const Color shade = Lerp(p.skin, {0.25f, 0.08f, 0.05f, 1}, 0.35f);
    // Chest: the lines under the pecs, nipples and a navel on the belly.
    for (float side : {-1.0f, 1.0f}) {
        c.Stroke(Part::Torso, {{side * Deg(6), 2.0f}, {side * Deg(28), 1.95f}, {side * Deg(50), 2.04f}},
                 0.05f, shade, 0.35f);
        c.Spot(Part::Torso, side * Deg(30), 2.06f, {0.06f, 0.06f}, Lerp(shade, {0.4f, 0.1f, 0.1f, 1}, 0.3f));
    }
    c.Spot(Part::Torso, 0, 1.58f, {0.05f, 0.07f}, Lerp(shade, {0, 0, 0, 1}, 0.3f));
    c.Spot(Part::Torso, 0, 2.1f, {0.3f, 0.34f}, Lerp(p.skin, p.brows, 0.6f), 0.5f, 0.9f);  // chest hair
    // A tattooed band round the right upper arm.
    c.Band(Part::ArmR, 2.1f, 2.13f, {0.12f, 0.14f, 0.2f, 1}, 0, 0.85f);
    // The two bars and the zigzag between them share one colour and opacity; the teeth run from
    // the top of the lower bar to the bottom of this one.
    c.Band(Part::ArmR, 2.22f, 2.25f, {0.12f, 0.14f, 0.2f, 1}, 0, 0.85f);
    for (int i = 0; i < 8; ++i) {
        // Eight teeth stand 45 degrees apart, the first at -157.5 degrees and the last at 157.5.
        // The half step keeps them clear of the seam at the back: the outermost foot lies at about
        // 3.0 radians, below pi, where a stroke would be cut off.
        const float a = -kPi + (i + 0.5f) * kPi / 4;
        c.Stroke(Part::ArmR, {{a - 0.25f, 2.13f}, {a, 2.22f}, {a + 0.25f, 2.13f}}, 0.02f,
                 {0.12f, 0.14f, 0.2f, 1}, 0.85f);
    }
    // Stubble on the cheeks and chin.
    c.Spot(Part::Head, 0, 0.17f, {0.75f, 0.16f}, Lerp(p.skin, {0.3f, 0.3f, 0.35f, 1}, 0.4f), 0.45f, 0.8f);
    if (scar)
        c.Stroke(Part::Head, {{-0.55f, 0.62f}, {-0.38f, 0.5f}, {-0.28f, 0.33f}}, 0.02f,
                 Lerp(p.skin, {0.95f, 0.8f, 0.78f, 1}, 0.6f));
    // The ears and the nose are a touch redder.
    c.Spot(Part::Head, 0, 0.34f, {0.16f, 0.13f}, Lerp(p.skin, {0.9f, 0.3f, 0.25f, 1}, 0.25f), 1, 0.7f);
}

// The first stage of damage. Hurt50 and Hurt75 include it, so a mark changed here changes in those
// looks and in KnockedOut as well.
void Hurt25(Canvas& c) {
    Bruise(c, Part::Head, 0.62f, 0.3f, 0.2f);
    Plaster(c, Part::Head, -0.22f, 0.64f, 20);
    Cut(c, Part::Head, {-0.6f, 0.42f}, {-0.45f, 0.34f}, 0.05f);
    Bruise(c, Part::Torso, Deg(-24), 1.85f, 0.38f, 20);
    Cut(c, Part::ArmL, {Deg(-30), 2.25f}, {Deg(35), 2.08f}, 0.08f);
    Bruise(c, Part::Torso, Deg(32), 1.5f, 0.28f);
    // The back shows it too when the body tumbles.
    Bruise(c, Part::Torso, Deg(155), 2.05f, 0.34f, 30);
}

void Hurt50(Canvas& c) {
    // The earlier marks go down first, so wounds stay where they were as the boss gets worse and
    // new ones lie over them.
    Hurt25(c);
    // A bloody nose running into the mouth.
    c.Stroke(Part::Head, {{0.05f, 0.31f}, {0.06f, 0.26f}, {0.04f, 0.22f}}, 0.035f, kBlood);
    c.Stroke(Part::Head, {{-0.05f, 0.3f}, {-0.06f, 0.25f}}, 0.03f, kBlood);
    Cut(c, Part::Torso, {Deg(-50), 2.25f}, {Deg(-8), 1.9f}, 0.12f);
    Cut(c, Part::Torso, {Deg(-38), 2.32f}, {Deg(4), 2.0f}, 0.1f);
    Plaster(c, Part::Torso, Deg(42), 2.2f, -15);
    Bruise(c, Part::Head, -0.1f, 0.08f, 0.13f);
    Bruise(c, Part::ArmR, Deg(10), 1.55f, 0.16f);
    Cut(c, Part::Torso, {Deg(-170), 2.3f}, {Deg(-130), 1.95f}, 0.1f);
    Bruise(c, Part::Head, 2.6f, 0.45f, 0.2f);
    // For the hand the two numbers are the x and y of the fist's normal, from -1 to 1, not an
    // angle and a height in metres.
    Bruise(c, Part::Hand, 0, 0.4f, 0.3f);
    Bandage(c, Part::ArmL, 1.3f, 1.55f, Deg(20));
    c.Spot(Part::LegR, Deg(10), 0.85f, {0.12f, 0.1f}, {0.55f, 0.5f, 0.45f, 1}, 0.5f, 0.6f);  // scuffed knee
}

void Hurt75(Canvas& c) {
    Hurt50(c);
    // This band lies across the forehead plaster from Hurt25 and covers most of it, which works
    // only because Hurt50 has already run.
    Bandage(c, Part::Head, 0.58f, 0.7f, 0.3f);
    // These stitches cross the chin bruise that Hurt50 left, so they too depend on coming after
    // it.
    Stitches(c, Part::Head, {-0.25f, 0.05f}, {0.1f, 0.02f});
    Bandage(c, Part::ArmR, 1.75f, 2.0f, Deg(-30));
    Bruise(c, Part::Torso, Deg(-2), 1.68f, 0.34f, -10);
    Bruise(c, Part::Torso, Deg(48), 2.3f, 0.26f);
    Cut(c, Part::Torso, {Deg(12), 1.85f}, {Deg(50), 1.72f}, 0.14f);
    Cut(c, Part::Head, {0.5f, 0.55f}, {0.75f, 0.42f}, 0.08f);
    Bruise(c, Part::LegL, 0, 1.15f, 0.2f);
    Bruise(c, Part::Torso, Deg(-160), 1.6f, 0.3f);
    Cut(c, Part::Torso, {Deg(130), 2.2f}, {Deg(165), 2.0f}, 0.12f);
    // Torn trousers: skin through the rips.
    for (auto [part, angle, height] :
         {std::tuple{Part::LegL, Deg(-10), 0.95f}, std::tuple{Part::LegR, Deg(20), 0.5f}}) {
        // The crisp-edged patch of skin colour reads as a hole in the cloth, and the smaller soft
        // bruise then sits inside it.
        c.Spot(part, angle, height, {0.13f, 0.09f}, {0.9f, 0.66f, 0.5f, 1}, 1, 0, 15);
        c.Spot(part, angle, height, {0.07f, 0.05f}, kBruise, 0.6f, 0.5f);
    }
}

// Char: sooty black skin split by glowing cracks, trousers burnt to rags.
void Charred(Canvas& c) {
    // The fixed seed makes the pattern repeatable. All draws come from this one sequence, so
    // adding or removing a call to rnd shifts everything painted after it.
    uint32_t seed = 12345u;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // value from 0 up to but not including 1.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    struct Span {
        Part part;
        float low, high;
        int cracks;
    };
    // Grey ash flaking off here and there.
    for (Part part : {Part::Torso, Part::Head, Part::ArmL, Part::ArmR, Part::LegL, Part::LegR})
        for (int i = 0; i < 5; ++i) {
            const Region& r = RegionOf(part);
            // Flakes keep to the middle 70 percent of the part's height, from 0.15 to 0.85 of its
            // span, and within 2.5 radians of the front, so their centres stay off the region's
            // borders.
            const float height = r.bottom + (0.15f + 0.7f * rnd()) * (r.top - r.bottom);
            c.Spot(part, (rnd() - 0.5f) * 5, height, {0.14f, 0.1f}, {0.42f, 0.4f, 0.38f, 1}, 0.5f, 0.8f,
                   rnd() * 180);
        }
    // The cracks come after the ash so that their glow is not dulled by it. Each span stops short
    // of the ends of its part.
    for (const Span& s : {Span{Part::Torso, 1.1f, 2.6f, 14}, Span{Part::Head, 0.0f, 0.72f, 9},
                          Span{Part::ArmL, 1.2f, 2.5f, 5}, Span{Part::ArmR, 1.2f, 2.5f, 5},
                          Span{Part::LegL, 0.25f, 1.35f, 5}, Span{Part::LegR, 0.25f, 1.35f, 5}}) {
        for (int i = 0; i < s.cracks; ++i) {
            // Cracks start within 150 degrees of the front, or 100 on the head. One that wanders
            // past the seam at the back is clipped there and does not go on at the other side.
            Vector2 at{(rnd() - 0.5f) * 2 * Deg(s.part == Part::Head ? 100 : 150),
                       s.low + rnd() * (s.high - s.low)};
            float heading = rnd() * 2 * kPi;
            for (int step = 0; step < 4; ++step) {
                // x is in radians and y in metres, hence the different step lengths: on the torso,
                // with its radius of 0.43, 0.35 radians is about 0.15 metres against 0.06 upward,
                // so cracks tend to run sideways.
                const Vector2 next = at + Vector2(std::cos(heading) * 0.35f, std::sin(heading) * 0.06f);
                // A wide, faint orange stroke makes the glow, and the thin bright one over it the
                // hot core. The heading then turns by up to one radian either way, which gives the
                // crack its jagged path.
                c.Segment(s.part, at, next, 0.06f, {0.9f, 0.3f, 0.02f, 1}, 0.45f);
                c.Segment(s.part, at, next, 0.02f, {1.0f, 0.78f, 0.25f, 1});
                at = next;
                heading += (rnd() - 0.5f) * 2.0f;
            }
        }
    }
}

// Values follow the order of Palette: skin, trousers, brows, lips, grain. Skins tells this palette
// from the others by its address, so it must stay one object that PaletteOf returns by reference;
// an equal copy would not count as the same.
constexpr Palette kTan{{0.93f, 0.67f, 0.48f, 1},
                       {0.2f, 0.22f, 0.32f, 1},
                       {0.16f, 0.1f, 0.07f, 1},
                       {0.75f, 0.42f, 0.36f, 1},
                       0.14f};
constexpr Palette kRed{
    {0.93f, 0.2f, 0.12f, 1}, kTan.pants, {0.1f, 0.02f, 0.02f, 1}, {0.55f, 0.05f, 0.05f, 1}, 0.22f};
constexpr Palette kPale{{0.86f, 0.62f, 0.55f, 1}, kTan.pants, kTan.brows, kTan.lips, 0.2f};
// The grain is far stronger here than in the other palettes: at 0.9 the noise scales the dark
// colour by roughly 0.55 to 1.45, while the 0.14 of kTan stays within about 7 percent.
constexpr Palette kSoot{{0.1f, 0.09f, 0.09f, 1},
                        {0.07f, 0.065f, 0.065f, 1},
                        {0.04f, 0.035f, 0.035f, 1},
                        {0.3f, 0.1f, 0.08f, 1},
                        0.9f};
constexpr Palette kGrey{
    {0.6f, 0.7f, 0.52f, 1}, kTan.pants, {0.2f, 0.22f, 0.16f, 1}, {0.4f, 0.45f, 0.38f, 1}, 0.2f};

// Normal, Hurt25 and Hurt50 fall through to the tan palette, so a new look gets it too unless it
// is given a case.
const Palette& PaletteOf(Look look) {
    switch (look) {
        case Look::Angry:
            return kRed;
        case Look::Hurt75:
            return kPale;
        case Look::Burnt:
            return kSoot;
        case Look::KnockedOut:
            return kGrey;
        default:
            return kTan;
    }
}

// What the look adds to its body: the face and the damage.
void Paint(Canvas& c, Look look) {
    // Expects a canvas on which Body has already painted with this look's palette, since the lids
    // reuse its skin colour to blend in.
    const Palette& p = PaletteOf(look);
    switch (look) {
        case Look::Normal:
            Eyes(c, EyeKind::Glare, p);
            Brows(c, 24, 0.06f, p.brows);
            Mouth(c, MouthKind::Sneer, p);
            break;
        case Look::Angry:
            // A vein throbbing on the temple and a furrowed brow.
            c.Stroke(Part::Head, {{0.55f, 0.7f}, {0.6f, 0.62f}, {0.52f, 0.56f}}, 0.022f,
                     {0.5f, 0.02f, 0.05f, 1});
            c.Stroke(Part::Head, {{0.6f, 0.62f}, {0.72f, 0.6f}}, 0.018f, {0.5f, 0.02f, 0.05f, 1});
            for (float a : {-0.05f, 0.05f})
                c.Stroke(Part::Head, {{a, 0.56f}, {a * 1.3f, 0.64f}}, 0.014f, p.lips);
            // The vein and the furrows are already down, so the face is painted over them where
            // they meet.
            Eyes(c, EyeKind::Furious, p);
            Brows(c, 34, 0.06f, p.brows);
            Mouth(c, MouthKind::Shout, p);
            break;
        case Look::Hurt25:
            Eyes(c, EyeKind::Glare, p);
            Brows(c, 10, 0.045f, p.brows);
            Mouth(c, MouthKind::Flat, p);
            // In the three hurt looks the damage follows the face, so that blood, bruises and
            // bandages lie over the eyes, brows and mouth.
            Hurt25(c);
            break;
        case Look::Hurt50:
            Eyes(c, EyeKind::BlackEye, p);
            Brows(c, -5, 0.045f, p.brows);
            Mouth(c, MouthKind::Grimace, p);
            Hurt50(c);
            break;
        case Look::Hurt75:
            Eyes(c, EyeKind::SwollenShut, p);
            Brows(c, -15, 0.04f, p.brows);
            Mouth(c, MouthKind::Wobbly, p);
            Hurt75(c);
            break;
        case Look::Burnt:
            // The char goes first here, because its random cracks and ash would otherwise run
            // across the eyes and mouth. There are no brows in this look.
            Charred(c);
            Eyes(c, EyeKind::Wide, p);
            Mouth(c, MouthKind::Gasp, p);
            break;
        case Look::KnockedOut:
            // Unlike in Hurt75 itself, the damage comes before the face, which keeps the crossed
            // eyes and the tongue clear of blood and bruises.
            Hurt75(c);
            Eyes(c, EyeKind::Crossed, p);
            Mouth(c, MouthKind::TongueOut, p);
            break;
        // Count is only the number of looks and paints nothing.
        case Look::Count:
            break;
    }
}

}  // namespace

const std::array<std::shared_ptr<engine::Texture>, static_cast<size_t>(Look::Count)>& Skins() {
    static const auto skins = [] {
        std::array<std::shared_ptr<engine::Texture>, static_cast<size_t>(Look::Count)> out;
        // The names are indexed by Look, so both must keep the same order, and a new look needs a
        // name here.
        constexpr const char* kNames[] = {"bossNormal", "bossAngry", "boss25", "boss50",
                                          "boss75",     "bossChay",  "bossDie"};
        // The looks that share a palette start from one painting of its body, made when first needed.
        std::optional<Canvas> tan;
        for (size_t i = 0; i < out.size(); ++i) {
            const auto look = static_cast<Look>(i);
            // The lambda holds the loop's locals and `tan` by reference, so it must run before
            // Painted returns.
            out[i] = Painted(kNames[i], kSize, kSize, [&](engine::Texture& texture) {
                const Palette& palette = PaletteOf(look);
                // The shared body is painted by the first tan look that gets here; the later ones
                // find `tan` filled and skip the work.
                if (&palette == &kTan && !tan) Body(tan.emplace(), kTan, true);
                // A tan look works on its own copy, so its face and damage do not leak into the
                // next one. The others start from a white canvas and get their body on the next
                // line, with the scar left off the burnt skin.
                Canvas canvas = &palette == &kTan ? *tan : Canvas();
                if (&palette != &kTan) Body(canvas, palette, look != Look::Burnt);
                Paint(canvas, look);
                // MoveInto can be called only on an rvalue and takes the pixel buffer without
                // copying it, so the canvas must not be used after this.
                std::move(canvas).MoveInto(texture);
            });
        }
        return out;
    }();
    return skins;
}

const std::shared_ptr<engine::Texture>& XraySkin() {
    // Painted once, on the first call, and kept in the static. Only the head's region gets any
    // marks.
    static const auto skin = Painted("skeleton", kSize, kSize, [](engine::Texture& texture) {
        Canvas canvas;  // starts white
        const Color hollow{0.08f, 0.1f, 0.12f, 1};
        for (float side : {-1.0f, 1.0f}) {
            const EyeSpot e = Eye(side);
            // The sockets share the eye's centre but are larger: 2.6 and 2.4 half-sizes across and
            // up, where the eye itself takes 2.
            canvas.Spot(Part::Head, e.angle, e.height, {e.halfWidth * 2.6f, e.halfHeight * 2.4f}, hollow, 1,
                        0.25f);
        }
        canvas.Spot(Part::Head, 0, 0.33f, {0.08f, 0.09f}, hollow, 1, 0.3f);
        canvas.Stroke(Part::Head, {{-0.3f, kMouthHeight}, {0.3f, kMouthHeight}}, 0.012f, hollow);
        // Seven tooth lines from -0.3 to 0.3 cross the mouth line. The limit is 0.31 because
        // repeated adding of 0.1 may land just above 0.3, and the last line would then be lost.
        for (float a = -0.3f; a <= 0.31f; a += 0.1f)
            canvas.Stroke(Part::Head, {{a, kMouthHeight - 0.04f}, {a, kMouthHeight + 0.04f}}, 0.008f, hollow);
        std::move(canvas).MoveInto(texture);
    });
    return skin;
}

}  // namespace content::boss_skin
