#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// Draws a sprite as a flat picture in its transform's x-y plane, facing -z (the viewer), sized by
// the sprite's pixels per unit; alpha blended. Material slot 0, when set, tints and may change the
// blend; its texture is not used.
class SpriteRenderer : public Renderer {
  public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }

    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Width and height in local units; zero without a sprite.
    Vector2 Size() const;
    // The corners in local space, counter-clockwise from the bottom left, and their texture
    // coordinates; false without a sprite or texture.
    bool Corners(Vector3 (&positions)[4], Vector2 (&uvs)[4]) const;

  private:
    std::shared_ptr<Sprite> sprite;
};

}  // namespace engine
