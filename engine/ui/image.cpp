/*
 * Draws a sprite as one quad, turning the sprite's pixel rectangle into texture coordinates.
 */
#include "engine/ui/image.hpp"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (value == sprite) return;
    sprite = std::move(value);
    SetAllDirty();
}

void Image::OnPopulateMesh(VertexHelper& toFill) {
    Vector2 uvMin{0, 0};
    Vector2 uvMax{1, 1};
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        const Vector2 size(sprite->texture->width, sprite->texture->height);
        // Pixels 64 to 128 of a texture 256 wide give u from 0.25 to 0.5; the check above keeps
        // the divisor from being zero.
        uvMin = sprite->rect.Min() / size;
        uvMax = sprite->rect.Max() / size;
    }
    AddQuad(toFill, GetRectTransform().GetRect(), GetColor(), uvMin, uvMax);
}

}  // namespace engine
