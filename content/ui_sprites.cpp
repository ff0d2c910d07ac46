/*
 * Draws the interface's icons, buttons, panels and ribbons from code. Small builders return
 * distance functions, an Icon stacks them as coloured layers, Paint samples the stack into
 * colours, and Draw passes the result on as a sprite. Draw goes through Painted, so Paint runs
 * only when no picture file of that name and size could be read, or when pictures are being
 * written. Layer order is drawing order: later layers cover earlier ones, and the outline lies
 * beneath them all. Shapes must keep a slope of at most one, since Paint skips whole blocks on the
 * strength of the distance at their centre.
 */
#include "content/ui_sprites.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "content/painted.hpp"
#include "game/content_catalog.hpp"
#include "ui/pixel_text.hpp"

namespace content {
namespace {

using engine::Color;
using Vec = engine::Vector2;

// Shapes are signed distances in the unit square (y up): negative inside. Drawing takes the
// coverage of a pixel from the distance, so edges come out smooth from one sample a pixel.
using Sdf = std::function<float(Vec)>;

Sdf Circle(Vec c, float r) {
    return [=](Vec p) { return glm::length(p - c) - r; };
}

// Close enough to a true distance for edge smoothing at icon sizes.
Sdf Ellipse(Vec c, Vec r, float degrees = 0) {
    // The sampled point is turned back by `degrees` rather than the ellipse forward, so a positive
    // angle leans the shape anticlockwise.
    const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
    return [=](Vec p) {
        const Vec d = p - c;
        const Vec q(cs * d.x + sn * d.y, -sn * d.x + cs * d.y);
        // Scaling by the smaller radius keeps the value from growing faster than a true distance,
        // which the block test in Paint relies on. With radii 0.27 and 0.19, a point 0.54 along x
        // gives (2 - 1) * 0.19 = 0.19 where the real gap is 0.27.
        return (glm::length(q / r) - 1) * std::min(r.x, r.y);
    };
}

// `half` is the outer half size with the rounding included, so `round` cuts the corners without
// growing the box, unlike in Polygon. With half 0.14 and round 0.02, a point 0.14 to the side has
// q.x = 0.02 and a distance of 0.02 - 0.02 = 0: still the edge.
Sdf Box(Vec c, Vec half, float round = 0) {
    return [=](Vec p) {
        const Vec q = glm::abs(p - c) - half + Vec(round);
        // The first term counts outside the shrunken box and the second inside it; one of them is
        // zero at any point.
        return glm::length(glm::max(q, Vec(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
    };
}

// A capsule round the segment a-b.
Sdf Segment(Vec a, Vec b, float r) {
    return [=](Vec p) {
        const Vec pa = p - a, ba = b - a;
        // The share of the way from a to b nearest to p, held to the ends so that they come out
        // round. The two ends must differ, or this divides by zero.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}

// Any simple polygon; `round` swells it to soften its corners.
Sdf Polygon(std::vector<Vec> v, float round = 0) {
    // Needs at least one corner, and no two neighbouring corners may be equal, as each edge is
    // divided by its squared length. The corners may run either way round and the shape may be
    // concave.
    return [v = std::move(v), round](Vec p) {
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const Vec e = v[j] - v[i], w = p - v[i];
            const Vec b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            // Squared distances are compared, so a single root at the end is enough.
            d = std::min(d, glm::dot(b, b));
            const bool c1 = p.y >= v[i].y;
            const bool c2 = p.y < v[j].y;
            const bool c3 = (e.x * w.y) > (e.y * w.x);
            // Flips the sign for each edge that a level ray from p crosses. An odd number of
            // crossings leaves s at -1, which means inside; the >= and < pair counts a corner
            // shared by two edges once.
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}

// The combined function holds copies of its parts, so they may go out of scope. Taking the smaller
// or larger of two values, or negating one, makes no slope steeper, so shapes can be nested freely
// and still suit Paint.
Sdf Union(Sdf a, Sdf b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}
// Negating b swaps its inside and outside: what stays is the part of a that is not in b.
Sdf Subtract(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}
Sdf Ring(Vec c, float outer, float inner) {
    return Subtract(Circle(c, outer), Circle(c, inner));
}
// Reflected across the drawing's upright middle line; `width` is the drawing's width.
Sdf Mirrored(Sdf a, float width = 1) {
    // Looks up the point's mirror image: with width 1, a corner drawn at x 0.27 shows up at 0.73.
    // A drawing that is not square has to pass its aspect as `width`.
    return [=](Vec p) { return a({width - p.x, p.y}); };
}

struct Layer {
    Sdf shape;
    Color color;
};

// Layers drawn in order over a transparent square; a dark outline round all of them keeps the
// silhouette readable on the light and the dark button backgrounds alike.
struct Icon {
    // The drawings below fill these fields by position (layers, tilt, outline), so a new field
    // belongs after them or every such list changes meaning.
    std::vector<Layer> layers;
    float tilt = 0;  // degrees, anticlockwise about the centre
    // Thickness as a share of the height, added outside the shapes: 0.03 of 128 pixels is about
    // 3.8 pixels. Zero draws none.
    float outline = 0.03f;
    Color outlineColor{0.08f, 0.07f, 0.1f, 1};
    // Width over height: the drawing spans x from 0 to `aspect` and y from 0 to 1.
    float aspect = 1;
    int height = 128;  // texture pixels
};

// Lays src over dst with colours not multiplied by their alpha, hence the division by outA. An
// opaque src at coverage 0.5 over a transparent pixel gives alpha 0.5 and the colour of src
// unchanged. The early return also keeps outA from being zero.
void Over(Color& dst, Color src, float coverage) {
    const float a = src.a * coverage;
    if (a <= 0) return;
    const float outA = a + dst.a * (1 - a);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

// The icon's colours, `w` x `h` of them.
std::vector<Color> Paint(const Icon& icon, int w, int h) {
    // Lengths are measured in drawing heights, so a pixel is 1 / h both ways, whatever the aspect.
    // Row 0 is the bottom of the drawing, as y points up.
    const float pixel = 1.0f / h;
    const Vec middle(0.5f * w * pixel, 0.5f);
    // Transparent pixels take the outline's colour so that filtering at the edge does not darken
    // or lighten the rim.
    const Color base = icon.outline > 0 ? icon.outlineColor : icon.layers.front().color;
    std::vector<Color> pixels(static_cast<size_t>(w) * h, Color{base.r, base.g, base.b, 0});
    const size_t count = icon.layers.size();
    std::vector<float> atCentre(count), distance(count);
    // Sample points are turned by the opposite of the tilt, which makes the drawing itself appear
    // turned by the tilt.
    const float a = glm::radians(-icon.tilt), cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y) {  // pixel coordinates to the unturned drawing
        const Vec d = Vec(x * pixel, y * pixel) - middle;
        return middle + Vec(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
    };
    // A ramp one pixel wide across the edge: 1 from half a pixel inside, 0.5 on the edge itself
    // and 0 from half a pixel outside.
    auto coverage = [pixel](float d) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); };
    constexpr float kFar = 1e9f;
    // The distances are never steeper than the true ones, so a shape whose distance at a block's
    // centre exceeds the block's reach is wholly in or out of it: only blocks on an edge are
    // worked out pixel by pixel.
    constexpr int kBlock = 8;
    // Half the diagonal of a block is 8 * 0.7071 = 5.66 pixels; the extra pixel leaves room for
    // the ramp of `coverage`. At a height of 128 the reach is 6.66 / 128 = 0.052.
    const float reach = (kBlock * 0.7072f + 1) * pixel;
    for (int by = 0; by < h; by += kBlock) {
        for (int bx = 0; bx < w; bx += kBlock) {
            const Vec centre = at(bx + kBlock * 0.5f, by + kBlock * 0.5f);
            bool onEdge = false;
            for (size_t i = 0; i < count; ++i) {
                const float c = icon.layers[i].shape(centre);
                atCentre[i] = c;
                // The outline lies outside the shape, so only the outer limit is moved out by its
                // width. One layer near its edge is enough to have the whole block worked out.
                onEdge = onEdge || (c >= -reach && c <= reach + icon.outline);
            }
            // Off every edge, the block's pixels all come out as its first one does.
            const Color* same = nullptr;
            // Blocks at the top and right are cut short when the size is no multiple of 8.
            for (int y = by; y < std::min(by + kBlock, h); ++y) {
                for (int x = bx; x < std::min(bx + kBlock, w); ++x) {
                    Color& out = pixels[static_cast<size_t>(y) * w + x];
                    if (same) {
                        out = *same;
                        continue;
                    }
                    const Vec p = at(x + 0.5f, y + 0.5f);
                    float nearest = kFar;
                    for (size_t i = 0; i < count; ++i) {
                        const float c = atCentre[i];
                        // A layer whose edge is out of reach is not sampled again: a huge distance
                        // of either sign makes its coverage exactly 1 or 0, and a huge positive
                        // one never wins `nearest`.
                        distance[i] = c < -reach                 ? -kFar
                                      : c > reach + icon.outline ? kFar
                                                                 : icon.layers[i].shape(p);
                        nearest = std::min(nearest, distance[i]);
                    }
                    // `nearest` is the distance to all layers joined, so this fills the whole
                    // silhouette, grown by the outline, before any layer is drawn. Translucent
                    // layers therefore show the outline's colour through them, and holes shrink by
                    // the outline's width on each side.
                    if (icon.outline > 0) Over(out, icon.outlineColor, coverage(nearest - icon.outline));
                    for (size_t i = 0; i < count; ++i) Over(out, icon.layers[i].color, coverage(distance[i]));
                    // Set by the first pixel of a block without edges; the rest of the block
                    // copies it. The pointer stays good because `pixels` is never resized.
                    if (!onEdge) same = &out;
                }
            }
        }
    }
    return pixels;
}

// The icon painted, or read as the build painted it.
std::shared_ptr<engine::Sprite> Draw(const std::string& name, const Icon& icon) {
    // The picture file is known by name and size only. After a change to a drawing, its old file
    // is still read until the pictures are painted again.
    const int h = icon.height;
    const int w = std::max(1, static_cast<int>(std::lround(h * icon.aspect)));
    return ui::WholeSprite(
        Painted(name, w, h, [&](engine::Texture& texture) { ui::StoreColors(texture, Paint(icon, w, h)); }));
}

// Palette.
constexpr Color kBrass{0.88f, 0.66f, 0.2f, 1}, kBrassDark{0.68f, 0.47f, 0.14f, 1};
constexpr Color kCopper{0.82f, 0.42f, 0.2f, 1};
constexpr Color kGunmetal{0.24f, 0.26f, 0.3f, 1}, kGunmetalDark{0.14f, 0.15f, 0.18f, 1};
constexpr Color kSteel{0.62f, 0.66f, 0.72f, 1}, kSteelLight{0.86f, 0.89f, 0.93f, 1};
constexpr Color kWood{0.62f, 0.36f, 0.17f, 1}, kWoodLight{0.78f, 0.52f, 0.28f, 1};
constexpr Color kWoodDark{0.46f, 0.27f, 0.13f, 1}, kWoodPale{0.92f, 0.7f, 0.44f, 1};
constexpr Color kWhite{0.97f, 0.96f, 0.92f, 1}, kInk{0.1f, 0.08f, 0.08f, 1};
constexpr Color kRed{0.92f, 0.14f, 0.12f, 1}, kOrange{0.98f, 0.48f, 0.1f, 1}, kYellow{1, 0.84f, 0.16f, 1};
constexpr Color kBlue{0.25f, 0.52f, 0.95f, 1}, kPurple{0.58f, 0.26f, 0.84f, 1};

// A pale case and a dark copper tip, with a thick outline: it has to read on the lit orange button.
Icon Bullet() {
    // Drawn upright; the tilt of -28 turns it clockwise, so the tip points up and to the right.
    // The outline of 0.042 is 5.4 pixels of 128, against 3.8 by default.
    return {
        {
            {Box({0.5f, 0.37f}, {0.14f, 0.2f}, 0.02f), {0.99f, 0.86f, 0.46f, 1}},
            {Box({0.5f, 0.17f}, {0.155f, 0.03f}, 0.01f), kBrassDark},
            {Box({0.5f, 0.52f}, {0.14f, 0.02f}), kBrassDark},
            {Polygon({{0.37f, 0.56f}, {0.63f, 0.56f}, {0.62f, 0.67f}, {0.5f, 0.88f}, {0.38f, 0.67f}}, 0.02f),
             {0.72f, 0.3f, 0.16f, 1}},
            {Box({0.43f, 0.36f}, {0.024f, 0.13f}, 0.02f), {1, 0.97f, 0.8f, 1}},
        },
        -28,
        0.042f};
}

Icon Brush() {
    const Sdf bristles =
        Polygon({{0.39f, 0.43f}, {0.61f, 0.43f}, {0.63f, 0.26f}, {0.5f, 0.1f}, {0.37f, 0.26f}}, 0.02f);
    return {{
                {Segment({0.5f, 0.56f}, {0.5f, 0.88f}, 0.055f), {0.78f, 0.2f, 0.16f, 1}},
                {bristles, {0.96f, 0.82f, 0.52f, 1}},
                {Intersect(bristles, Box({0.5f, 0.12f}, {0.2f, 0.09f})), kBlue},
                {Box({0.5f, 0.48f}, {0.11f, 0.07f}, 0.015f), kSteel},
                {Box({0.5f, 0.5f}, {0.11f, 0.012f}), kSteelLight},
            },
            -38};
}

// The two slots are real holes, so the button shows through them. The seat is drawn last to cover
// the tops of the legs. Its upper side at 0.53 and the back's lower side at 0.57 do not touch: the
// outline, 0.03 from each, closes the gap of 0.04.
Icon Chair() {
    const Sdf back = Subtract(
        Box({0.5f, 0.72f}, {0.2f, 0.15f}, 0.04f),
        Union(Box({0.42f, 0.7f}, {0.045f, 0.09f}, 0.01f), Box({0.58f, 0.7f}, {0.045f, 0.09f}, 0.01f)));
    // Light wood, so that the chair stands out on the dark group buttons as well as on the lit one.
    return {{
        {Box({0.29f, 0.27f}, {0.035f, 0.17f}, 0.01f), kWood},
        {Box({0.71f, 0.27f}, {0.035f, 0.17f}, 0.01f), kWood},
        {Box({0.36f, 0.24f}, {0.03f, 0.14f}, 0.01f), kWoodLight},
        {Box({0.64f, 0.24f}, {0.03f, 0.14f}, 0.01f), kWoodLight},
        {back, kWoodLight},
        {Box({0.5f, 0.8f}, {0.17f, 0.025f}, 0.01f), kWoodPale},
        {Box({0.5f, 0.47f}, {0.27f, 0.06f}, 0.02f), kWoodPale},
    }};
}

Icon Clown() {
    // The box keeps the part of the ring below its centre (y 0.42), from 0.40 down, which leaves
    // an arc that curves upwards at its ends.
    const Sdf smile = Intersect(Ring({0.5f, 0.42f}, 0.16f, 0.115f), Box({0.5f, 0.31f}, {0.2f, 0.09f}));
    return {{
        {Union(Circle({0.24f, 0.56f}, 0.13f), Circle({0.3f, 0.71f}, 0.1f)), kOrange},
        {Union(Circle({0.76f, 0.56f}, 0.13f), Circle({0.7f, 0.71f}, 0.1f)), kOrange},
        {Circle({0.5f, 0.47f}, 0.27f), kWhite},
        {Polygon({{0.4f, 0.67f}, {0.46f, 0.56f}, {0.4f, 0.45f}, {0.34f, 0.56f}}), kBlue},
        {Polygon({{0.6f, 0.67f}, {0.66f, 0.56f}, {0.6f, 0.45f}, {0.54f, 0.56f}}), kBlue},
        {Ellipse({0.4f, 0.56f}, {0.03f, 0.05f}), kInk},
        {Ellipse({0.6f, 0.56f}, {0.03f, 0.05f}), kInk},
        {smile, {0.82f, 0.1f, 0.16f, 1}},
        {Circle({0.5f, 0.45f}, 0.065f), kRed},
        {Polygon({{0.38f, 0.71f}, {0.62f, 0.71f}, {0.5f, 0.91f}}, 0.01f), kPurple},
        {Circle({0.5f, 0.91f}, 0.035f), kYellow},
    }};
}

// Corners alternate between the outer and the inner radius, 180 / points degrees apart: 4 points
// give 8 corners, one every 45 degrees. The first is a tip, so a start of 90 degrees puts a tip at
// the top.
std::vector<Vec> Star(Vec c, int points, float outer, float inner, float startDegrees) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(startDegrees + 180.0f * i / points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(c + r * Vec(std::cos(a), std::sin(a)));
    }
    return v;
}

// The hole of 0.055 is narrowed by the default outline of 0.03, which leaves a clear radius of
// 0.025. The lighter star's notches lie at 0.07, inside its own hole of 0.075, so it falls into
// four separate blades with a steel rim between them and the hole.
Icon Shuriken() {
    const Vec c{0.5f, 0.5f};
    return {{
                {Subtract(Polygon(Star(c, 4, 0.42f, 0.12f, 90), 0.01f), Circle(c, 0.055f)), kSteel},
                {Subtract(Polygon(Star(c, 4, 0.24f, 0.07f, 90)), Circle(c, 0.075f)), kSteelLight},
            },
            18};
}

// The wooden grip and the dark magazine reach up to y 0.53 and the gunmetal body, drawn later,
// starts at 0.515, so it hides their upper ends. Moving the body earlier in the list would show
// them. The tilt of 12 raises the right-hand end.
Icon Rifle() {
    return {
        {
            {Polygon({{0.05f, 0.44f},
                      {0.05f, 0.61f},
                      {0.11f, 0.63f},
                      {0.31f, 0.59f},
                      {0.31f, 0.5f},
                      {0.12f, 0.42f}},
                     0.01f),
             kWood},
            {Polygon({{0.34f, 0.53f}, {0.42f, 0.53f}, {0.39f, 0.38f}, {0.31f, 0.39f}}, 0.01f), kWood},
            {Polygon({{0.48f, 0.53f},
                      {0.57f, 0.53f},
                      {0.61f, 0.41f},
                      {0.59f, 0.27f},
                      {0.5f, 0.3f},
                      {0.52f, 0.41f}},
                     0.01f),
             kGunmetalDark},
            {Box({0.72f, 0.615f}, {0.11f, 0.014f}, 0.005f), kGunmetal},
            {Box({0.87f, 0.565f}, {0.1f, 0.016f}), kGunmetal},
            {Box({0.91f, 0.605f}, {0.011f, 0.03f}), kGunmetal},
            {Box({0.45f, 0.565f}, {0.16f, 0.05f}, 0.012f), kGunmetal},
            {Box({0.55f, 0.625f}, {0.022f, 0.014f}), kGunmetal},
            {Box({0.7f, 0.56f}, {0.09f, 0.035f}, 0.01f), kWood},
            {Intersect(Ring({0.44f, 0.5f}, 0.048f, 0.028f), Box({0.44f, 0.47f}, {0.06f, 0.03f})), kGunmetal},
            {Box({0.45f, 0.595f}, {0.14f, 0.008f}), {0.42f, 0.45f, 0.5f, 1}},
        },
        12};
}

Icon Flame() {
    // The polygon's foot runs from x 0.28 to 0.72 at y 0.4. The circle is 0.219 wide to either
    // side of 0.5 at that height, so the two outlines meet there almost without a step; change one
    // and the other has to follow.
    const Sdf outer = Union(Circle({0.5f, 0.33f}, 0.23f), Polygon({{0.28f, 0.4f},
                                                                   {0.72f, 0.4f},
                                                                   {0.63f, 0.6f},
                                                                   {0.7f, 0.8f},
                                                                   {0.56f, 0.7f},
                                                                   {0.5f, 0.94f},
                                                                   {0.42f, 0.69f},
                                                                   {0.31f, 0.77f},
                                                                   {0.35f, 0.57f}},
                                                                  0.015f));
    const Sdf inner = Union(
        Circle({0.5f, 0.29f}, 0.14f),
        Polygon({{0.37f, 0.32f}, {0.63f, 0.32f}, {0.56f, 0.53f}, {0.5f, 0.72f}, {0.44f, 0.53f}}, 0.01f));
    return {{
        {outer, {0.95f, 0.33f, 0.08f, 1}},
        {inner, kYellow},
        {Circle({0.5f, 0.25f}, 0.07f), {1, 0.97f, 0.76f, 1}},
    }};
}

// The ring is cut to its lower part before the frame and the slide go over it. The three thin
// strokes and the light line must stay after the slide, which would otherwise cover them.
Icon Pistol() {
    return {
        {
            {Polygon({{0.25f, 0.56f}, {0.42f, 0.56f}, {0.38f, 0.22f}, {0.19f, 0.24f}}, 0.02f),
             {0.22f, 0.17f, 0.14f, 1}},
            {Intersect(Ring({0.49f, 0.48f}, 0.07f, 0.045f), Box({0.49f, 0.42f}, {0.09f, 0.06f})), kGunmetal},
            {Box({0.48f, 0.47f}, {0.012f, 0.035f}), kGunmetalDark},
            {Box({0.5f, 0.535f}, {0.25f, 0.03f}, 0.01f), kGunmetalDark},
            {Box({0.52f, 0.62f}, {0.31f, 0.07f}, 0.02f), kGunmetal},
            {Box({0.8f, 0.7f}, {0.014f, 0.02f}), kGunmetal},
            {Box({0.55f, 0.665f}, {0.22f, 0.008f}), {0.45f, 0.48f, 0.54f, 1}},
            {Box({0.28f, 0.62f}, {0.008f, 0.05f}), kGunmetalDark},
            {Box({0.31f, 0.62f}, {0.008f, 0.05f}), kGunmetalDark},
            {Box({0.34f, 0.62f}, {0.008f, 0.05f}), kGunmetalDark},
        },
        8};
}

Icon Rocket() {
    // Only the left fin is drawn out; Mirrored supplies the right one. Both come before the body,
    // whose left side at x 0.4 overlaps their inner edge at 0.41.
    const Sdf fin = Polygon({{0.41f, 0.4f}, {0.41f, 0.22f}, {0.27f, 0.13f}, {0.29f, 0.3f}}, 0.01f);
    return {{
                {Polygon({{0.43f, 0.2f}, {0.57f, 0.2f}, {0.5f, 0.03f}}, 0.01f), kOrange},
                {fin, kRed},
                {Mirrored(fin), kRed},
                {Segment({0.5f, 0.3f}, {0.5f, 0.6f}, 0.1f), {0.9f, 0.9f, 0.93f, 1}},
                {Polygon({{0.4f, 0.62f}, {0.6f, 0.62f}, {0.5f, 0.87f}}, 0.025f), kRed},
                {Circle({0.5f, 0.52f}, 0.05f), kSteel},
                {Circle({0.5f, 0.52f}, 0.033f), kBlue},
                {Box({0.5f, 0.25f}, {0.1f, 0.014f}), kSteel},
            },
            -40};
}

Icon Bee() {
    // The stripes are boxes taller than the body and are cut by this same shape, so they end
    // exactly on its edge. Wings and sting come before it, which hides their roots. The wings'
    // turns of -25 and 25 degrees lean their tops together, to about x 0.51 and 0.55.
    const Sdf body = Ellipse({0.52f, 0.43f}, {0.27f, 0.19f});
    return {{
        {Ellipse({0.44f, 0.69f}, {0.1f, 0.16f}, -25), {0.82f, 0.93f, 1, 1}},
        {Ellipse({0.62f, 0.69f}, {0.1f, 0.16f}, 25), {0.82f, 0.93f, 1, 1}},
        {Polygon({{0.76f, 0.47f}, {0.76f, 0.39f}, {0.92f, 0.43f}}), kInk},
        {body, kYellow},
        {Intersect(body, Box({0.48f, 0.43f}, {0.04f, 0.3f})), kInk},
        {Intersect(body, Box({0.63f, 0.43f}, {0.04f, 0.3f})), kInk},
        {Circle({0.22f, 0.47f}, 0.1f), {0.2f, 0.16f, 0.12f, 1}},
        {Circle({0.19f, 0.5f}, 0.03f), kWhite},
        {Segment({0.2f, 0.56f}, {0.14f, 0.7f}, 0.012f), kInk},
    }};
}

Icon Lightning() {
    return {{
        {Polygon({{0.58f, 0.95f},
                  {0.25f, 0.48f},
                  {0.47f, 0.48f},
                  {0.36f, 0.05f},
                  {0.78f, 0.58f},
                  {0.54f, 0.58f},
                  {0.7f, 0.95f}},
                 0.01f),
         kYellow},
        {Polygon({{0.6f, 0.9f}, {0.36f, 0.53f}, {0.44f, 0.53f}}), {1, 0.97f, 0.7f, 1}},
    }};
}

Icon Teeth() {
    const Sdf mouth = Ellipse({0.5f, 0.48f}, {0.31f, 0.16f});
    const Sdf upper = Intersect(mouth, Box({0.5f, 0.6f}, {0.35f, 0.06f}));
    // Captures `upper` by reference, which is fine as it is called only within this function and
    // Intersect keeps a copy. Each gap is 0.012 wide, about 1.5 pixels of 128.
    auto gap = [&](float x) { return Intersect(upper, Box({x, 0.6f}, {0.006f, 0.1f})); };
    return {{
        {Ellipse({0.5f, 0.5f}, {0.4f, 0.26f}), {0.62f, 0.06f, 0.12f, 1}},
        {mouth, {0.2f, 0.02f, 0.05f, 1}},
        {upper, kWhite},
        {gap(0.45f), {0.7f, 0.68f, 0.62f, 1}},
        {gap(0.5f), {0.7f, 0.68f, 0.62f, 1}},
        {gap(0.55f), {0.7f, 0.68f, 0.62f, 1}},
        {Polygon({{0.3f, 0.6f}, {0.41f, 0.6f}, {0.36f, 0.33f}}, 0.008f), kWhite},
        {Polygon({{0.59f, 0.6f}, {0.7f, 0.6f}, {0.64f, 0.33f}}, 0.008f), kWhite},
        {Intersect(mouth, Box({0.5f, 0.3f}, {0.35f, 0.04f})), {0.9f, 0.89f, 0.84f, 1}},
        {Ellipse({0.64f, 0.27f}, {0.02f, 0.035f}), {0.9f, 0.05f, 0.1f, 1}},
    }};
}

Icon Melon() {
    const Vec c{0.5f, 0.64f};
    // Its upper side lies at 0.39 + 0.25 = 0.64, the height of c, so it cuts each circle to its
    // lower half. The smaller circles then leave a green band of 0.05 and a pale one of 0.035.
    const Sdf lower = Box({0.5f, 0.39f}, {0.5f, 0.25f});
    std::vector<Layer> layers = {
        {Intersect(Circle(c, 0.42f), lower), {0.16f, 0.55f, 0.2f, 1}},
        {Intersect(Circle(c, 0.37f), lower), {0.86f, 0.95f, 0.74f, 1}},
        {Intersect(Circle(c, 0.335f), lower), {0.95f, 0.26f, 0.3f, 1}},
    };
    const Vec seeds[] = {{0.37f, 0.54f}, {0.5f, 0.49f}, {0.63f, 0.54f}, {0.43f, 0.4f}, {0.57f, 0.4f}};
    // The seeds lean outwards with their distance from the middle: at x 0.37 the angle is -0.13 *
    // -120 = 15.6 degrees, at 0.63 it is -15.6, and at 0.5 the seed stands upright.
    for (Vec s : seeds) layers.push_back({Ellipse(s, {0.017f, 0.03f}, (s.x - 0.5f) * -120), kInk});
    return {std::move(layers), 14};
}

// A rounded square: rim, face and a soft gloss over the top.
Icon Background(Color rim, Color face, Color gloss) {
    // With the outline at 0, Paint gives transparent pixels the colour of the first layer, so the
    // rim has to stay first.
    return {{
                {Box({0.5f, 0.5f}, {0.47f, 0.47f}, 0.14f), rim},
                {Box({0.5f, 0.5f}, {0.4f, 0.4f}, 0.09f), face},
                {Box({0.5f, 0.76f}, {0.33f, 0.07f}, 0.06f), gloss},
            },
            0,
            0};
}

// The settings button: a light cog on a dark round face.
Icon Gear() {
    const Vec c{0.5f, 0.5f};
    std::vector<Vec> cog;
    constexpr int kTeeth = 8;
    // Each tooth narrows from its root on the wheel to its flat tip; half widths in radians.
    constexpr float kRoot = 0.2f, kTip = 0.13f, kWheel = 0.27f, kReach = 0.36f;
    // The four corners of a tooth go in by rising angle, and so do the teeth, which keeps the
    // polygon from crossing itself. That needs kRoot below half the tooth spacing: 2 pi / 8 / 2 =
    // 0.39. Between two teeth the edge is a straight line.
    for (int i = 0; i < kTeeth; ++i) {
        const float at = glm::two_pi<float>() * i / kTeeth;
        for (auto [angle, radius] :
             {std::pair{at - kRoot, kWheel}, {at - kTip, kReach}, {at + kTip, kReach}, {at + kRoot, kWheel}})
            cog.push_back(c + radius * Vec(std::cos(angle), std::sin(angle)));
    }
    return {{
        {Circle(c, 0.47f), {0.46f, 0.52f, 0.64f, 1}},
        {Circle(c, 0.42f), {0.12f, 0.14f, 0.2f, 1}},
        {Subtract(Polygon(std::move(cog), 0.01f), Circle(c, 0.1f)), {0.93f, 0.94f, 0.97f, 1}},
        {Ring(c, 0.19f, 0.1f), {0.74f, 0.78f, 0.86f, 1}},
    }};
}

// A round red button with a white cross.
Icon Cross() {
    // The bright disc is smaller and sits 0.03 higher, so the dark one shows as a lip: 0.09 at the
    // bottom (0.03 to 0.12) but 0.03 at the top (0.94 to 0.97).
    const Vec c{0.5f, 0.5f};
    const float arm = 0.17f;
    return {{
        {Circle(c, 0.47f), {0.55f, 0.06f, 0.08f, 1}},
        {Circle({0.5f, 0.53f}, 0.41f), {0.93f, 0.24f, 0.2f, 1}},
        {Union(Segment(c + Vec(-arm, -arm), c + Vec(arm, arm), 0.065f),
               Segment(c + Vec(-arm, arm), c + Vec(arm, -arm), 0.065f)),
         kWhite},
    }};
}

// A switch's knob: white, with a grey rim to stand off the track.
Icon Knob() {
    // The disc's radius of 0.47 and the outline of 0.02 end at 0.49, just within the square's 0.5.
    const Vec c{0.5f, 0.5f};
    return {{
                {Circle(c, 0.47f), {0.7f, 0.72f, 0.76f, 1}},
                {Circle({0.5f, 0.52f}, 0.42f), kWhite},
            },
            0,
            0.02f};
}

// The game's own icon for the desktop: the bald boss scowling in a red crosshair, on a dark tile.
Icon Boss(int pixels) {
    const Vec c{0.5f, 0.47f};
    const Color skin{0.96f, 0.76f, 0.58f, 1}, shade{0.84f, 0.58f, 0.42f, 1}, aim{0.95f, 0.16f, 0.12f, 1};
    // The left brow, its inner end lower than its outer one; Mirrored adds the right one.
    const Sdf brow = Polygon({{0.3f, 0.6f}, {0.46f, 0.53f}, {0.47f, 0.57f}, {0.31f, 0.65f}}, 0.012f);
    // The opposite of the clown's smile: the box keeps the upper part of a ring centred at y 0.22,
    // so the mouth curves down.
    const Sdf frown = Intersect(Ring({0.5f, 0.22f}, 0.17f, 0.13f), Box({0.5f, 0.37f}, {0.2f, 0.06f}));
    const Sdf ticks = Union(Union(Box({0.5f, 0.1f}, {0.022f, 0.075f}), Box({0.5f, 0.9f}, {0.022f, 0.075f})),
                            Union(Box({0.1f, 0.5f}, {0.075f, 0.022f}), Box({0.9f, 0.5f}, {0.075f, 0.022f})));
    Icon icon{{
                  {Box({0.5f, 0.5f}, {0.48f, 0.48f}, 0.16f), {0.46f, 0.52f, 0.64f, 1}},
                  {Box({0.5f, 0.5f}, {0.44f, 0.44f}, 0.13f), {0.12f, 0.14f, 0.2f, 1}},
                  {Union(Circle({0.22f, 0.47f}, 0.07f), Circle({0.78f, 0.47f}, 0.07f)), shade},
                  {Ellipse(c, {0.27f, 0.3f}), skin},
                  {Ellipse({0.42f, 0.69f}, {0.08f, 0.04f}, 20), {1, 0.9f, 0.78f, 1}},
                  {Union(brow, Mirrored(brow)), kInk},
                  {Union(Circle({0.4f, 0.5f}, 0.035f), Circle({0.6f, 0.5f}, 0.035f)), kInk},
                  {frown, {0.55f, 0.16f, 0.14f, 1}},
                  {Union(Ring({0.5f, 0.5f}, 0.38f, 0.34f), ticks), aim},
              },
              0,
              0};
    // The shapes are in shares of the height, so this changes the sharpness and not the layout. It
    // must be above zero, as Paint divides by it.
    icon.height = pixels;
    return icon;
}

Icon Badge() {
    const Vec c{0.5f, 0.5f};
    return {{
                {Circle(c, 0.47f), {0.58f, 0.6f, 0.66f, 1}},
                {Circle({0.5f, 0.52f}, 0.41f), {0.88f, 0.89f, 0.9f, 1}},
            },
            0,
            0.02f};
}

// The centre is below the middle because a star with its tip up reaches 0.48 above it but only
// 0.48 * cos 36 = 0.39 below.
Icon Star() {
    std::vector<Vec> points;
    for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? 0.48f : 0.2f;
        points.emplace_back(0.5f + r * std::cos(a), 0.47f + r * std::sin(a));
    }
    return {{{Polygon(std::move(points), 0.02f), kWhite}}, 0, 0.035f};
}

Icon Arrow() {
    // The arrow points down, with its tip at y 0.04. The shaft starts at 0.46, under the head's
    // upper edge at 0.5, so that no seam shows between them.
    const Sdf head = Polygon({{0.5f, 0.04f}, {0.94f, 0.5f}, {0.06f, 0.5f}}, 0.02f);
    return {{{Union(head, Box({0.5f, 0.72f}, {0.17f, 0.26f}, 0.04f)), kWhite}}, 0, 0.04f};
}

Icon Press() {
    const Vec c{0.5f, 0.5f};
    // The outline's colour lies beneath the rings, so their alpha sets how much of it dims the
    // white and does not let the background through: at 0.55 the red is 0.55 + 0.45 * 0.08 = 0.59.
    return {{
                {Ring(c, 0.47f, 0.42f), {1, 1, 1, 0.55f}},
                {Ring(c, 0.33f, 0.28f), {1, 1, 1, 0.8f}},
                {Circle(c, 0.16f), kWhite},
            },
            0,
            0.025f};
}

// Drawn at half the canvas's units: sharp enough on a full-size phone, and quick to draw.
constexpr float kArtPixelsPerUnit = 0.5f;

// For drawings that are not square: the layers must already be in units of the height, with x from
// 0 to size.x / size.y. A size of 600 x 100 gives an aspect of 6 and a height of 50, from which
// Draw makes 300 x 50 pixels. At least 8 rows are drawn, and size.y must not be zero.
Icon Sized(std::vector<Layer> layers, Vec size, float outline) {
    Icon icon{std::move(layers), 0, outline};
    icon.aspect = size.x / size.y;
    icon.height = std::max(8, static_cast<int>(std::lround(size.y * kArtPixelsPerUnit)));
    return icon;
}

}  // namespace

// The name is also the picture's file name, so no two drawings of one size may share it. Nothing
// is kept between calls: each reads or paints the picture again.
std::shared_ptr<engine::Sprite> GearSprite() {
    return Draw("uiGear", Gear());
}
std::shared_ptr<engine::Sprite> CloseSprite() {
    return Draw("uiClose", Cross());
}
std::shared_ptr<engine::Sprite> KnobSprite() {
    return Draw("uiKnob", Knob());
}
std::shared_ptr<engine::Sprite> StarSprite() {
    return Draw("uiStar", Star());
}
std::shared_ptr<engine::Sprite> ArrowSprite() {
    return Draw("uiArrow", Arrow());
}
std::shared_ptr<engine::Sprite> PressSprite() {
    return Draw("uiPress", Press());
}
std::shared_ptr<engine::Sprite> BadgeSprite() {
    return Draw("uiBadge", Badge());
}

// One name serves every size, as the file name also holds the width and height.
std::shared_ptr<engine::Sprite> GameIconSprite(int pixels) {
    return Draw("gameIcon", Boss(pixels));
}

std::shared_ptr<engine::Sprite> PanelSprite(std::string name, Vec size, float radius, Color rim, Color face) {
    // `size` and `radius` come in canvas units and are divided by the height. For 400 x 200 and a
    // radius of 20, the aspect is 2, r is 0.1 and the border is min(0.06, 0.05) = 0.05. A radius
    // of 0 gives no border, and the face then covers the rim.
    const float aspect = size.x / size.y, r = radius / size.y, border = std::min(0.06f, 0.5f * r);
    const Vec middle(0.5f * aspect, 0.5f);
    const Vec half(0.5f * aspect - 0.01f, 0.49f);
    // The face sits a little high in the rim, which shows as a lip along the bottom.
    const Vec faceHalf = half - Vec(border, border * 1.4f);
    // In the same example the rim shows 0.045 at the top, 0.05 at the sides and 0.095 at the
    // bottom. Colours and radius are not part of the file name, so panels that differ only in
    // these need different names.
    return Draw(std::move(name),
                Sized({{Box(middle, half, r), rim},
                       {Box(middle + Vec(0, border * 0.5f), faceHalf, std::max(0.0f, r - border)), face}},
                      size, 0));
}

std::shared_ptr<engine::Sprite> RibbonSprite(Vec size, Color face, Color fold) {
    // Widths below are shares of the aspect, so the tails stretch with the ribbon, while heights
    // stay shares of 1. At 600 x 100 the band begins at 0.78 and the tail reaches in to 1.32,
    // behind it.
    const float a = size.x / size.y;
    // The band across the middle, and a tail with a notched end behind each of its ends, lower down.
    const float bandEnd = 0.13f * a, tailEnd = 0.02f * a, tailIn = 0.22f * a;
    const Sdf band = Box({0.5f * a, 0.58f}, {0.5f * a - bandEnd, 0.36f}, 0.02f);
    const Sdf tail = Polygon(
        {{tailEnd, 0.06f}, {tailIn, 0.06f}, {tailIn, 0.62f}, {tailEnd, 0.62f}, {tailEnd + 0.1f * a, 0.34f}});
    // The triangle under the band, between its end and the tail's inner edge. Drawn darker over
    // the tail, it reads as the cloth turning back.
    const Sdf foldIn = Polygon({{bandEnd, 0.22f}, {tailIn, 0.06f}, {tailIn, 0.22f}});
    // A lighter shade of the face for the two thin lines on the band, each channel held to 1.
    const Color edge{std::min(1.0f, face.r + 0.25f), std::min(1.0f, face.g + 0.25f),
                     std::min(1.0f, face.b + 0.2f), 1};
    const Color shade{fold.r * 0.6f, fold.g * 0.6f, fold.b * 0.6f, 1};
    // Tails, then folds, then the band: each covers the one before. The name is fixed, so ribbons
    // of one pixel size share a picture file and need the same colours.
    return Draw("uiRibbon", Sized({{tail, fold},
                                   {Mirrored(tail, a), fold},
                                   {foldIn, shade},
                                   {Mirrored(foldIn, a), shade},
                                   {band, face},
                                   {Box({0.5f * a, 0.87f}, {0.5f * a - bandEnd - 0.04f, 0.025f}), edge},
                                   {Box({0.5f * a, 0.29f}, {0.5f * a - bandEnd - 0.04f, 0.025f}), edge}},
                                  size, 0.012f));
}

void AddUiSprites(ContentCatalog& catalog) {
    // None of these sets an aspect or a height, so each is drawn as 128 x 128 pixels and its file
    // is named like groupBullet-128x128.rgba. The name given here becomes the texture's name too.
    const std::pair<const char*, Icon> icons[] = {
        {"groupBullet", Bullet()},
        {"groupBrush", Brush()},
        {"groupChair", Chair()},
        {"groupClown", Clown()},
        {"groupShuriken", Shuriken()},
        {"weaponAk", Rifle()},
        {"weaponFire", Flame()},
        {"weaponPistol", Pistol()},
        {"weaponRocket", Rocket()},
        {"weaponBee", Bee()},
        {"weaponElectric", Lightning()},
        {"weaponVampireTeeth", Teeth()},
        {"weaponWaterMelon", Melon()},
        // Group buttons sit on the dark strip, weapon buttons above them on their own light tiles;
        // the selected one of each lights up warm.
        {"barNormal", Background({0.46f, 0.52f, 0.64f, 1}, {0.19f, 0.22f, 0.3f, 1}, {0.27f, 0.31f, 0.4f, 1})},
        {"barClick", Background({1, 0.95f, 0.72f, 1}, {0.98f, 0.66f, 0.14f, 1}, {1, 0.8f, 0.42f, 1})},
        {"gunNormal", Background({0.58f, 0.6f, 0.66f, 1}, {0.88f, 0.89f, 0.9f, 1}, {0.96f, 0.96f, 0.97f, 1})},
        {"gunClick", Background({0.95f, 1, 0.82f, 1}, {0.5f, 0.82f, 0.3f, 1}, {0.7f, 0.92f, 0.52f, 1})},
    };
    for (const auto& [name, icon] : icons) catalog.Add(Draw(name, icon));
}

}  // namespace content
