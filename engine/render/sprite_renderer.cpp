/*
 * Works out a sprite's size, corners and texture coordinates in its local x-y plane. Corner i and
 * coordinate i belong together, running around the outline from the low corner.
 */
#include "engine/render/sprite_renderer.hpp"

#include <utility>

namespace engine {

Vector2 SpriteRenderer::Size() const {
    if (!sprite || sprite->pixelsPerUnit <= 0) return Vector2(0);
    return Vector2(sprite->rect.width, sprite->rect.height) / sprite->pixelsPerUnit;
}

bool SpriteRenderer::Corners(Vector3 (&positions)[4], Vector2 (&uvs)[4]) const {
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || sprite->texture->height <= 0)
        return false;
    const Vector2 size = Size();
    // The pivot is a fraction of the size: 0.5 on a width of 2 spans -1 to 1.
    const Vector2 lo = -sprite->pivot * size;
    const Vector2 hi = lo + size;
    positions[0] = {lo.x, lo.y, 0};
    positions[1] = {hi.x, lo.y, 0};
    positions[2] = {hi.x, hi.y, 0};
    positions[3] = {lo.x, hi.y, 0};
    const float tw = static_cast<float>(sprite->texture->width);
    const float th = static_cast<float>(sprite->texture->height);
    Vector2 uvLo{sprite->rect.x / tw, sprite->rect.y / th};
    Vector2 uvHi{(sprite->rect.x + sprite->rect.width) / tw, (sprite->rect.y + sprite->rect.height) / th};
    // Flipping swaps texture edges only, so the quad stays in place even with an off-centre pivot.
    if (flipX) std::swap(uvLo.x, uvHi.x);
    if (flipY) std::swap(uvLo.y, uvHi.y);
    uvs[0] = {uvLo.x, uvLo.y};
    uvs[1] = {uvHi.x, uvLo.y};
    uvs[2] = {uvHi.x, uvHi.y};
    uvs[3] = {uvLo.x, uvHi.y};
    return true;
}

}  // namespace engine
