#pragma once

#include <memory>

#include "engine/ui/graphic.hpp"

namespace engine {

// A sprite (or, without one, plain colour) stretched over the rectangle and tinted by the colour.
class Image final : public Graphic {
  public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    std::shared_ptr<Texture> MainTexture() const override { return sprite ? sprite->texture : nullptr; }

  protected:
    void OnPopulateMesh(VertexHelper& toFill) override;

  private:
    std::shared_ptr<Sprite> sprite;
};

}  // namespace engine
