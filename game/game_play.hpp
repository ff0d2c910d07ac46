#pragma once

#include <memory>

#include "engine/render/sprite_renderer.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// Picks the arena's backdrop for the device once, before the first frame: the large picture on a
// tablet, the small one on a phone. Later changes of the screen do not change it.
class GamePlay : public engine::Component {
  public:
    engine::Ref<engine::SpriteRenderer> Bg;
    std::shared_ptr<engine::Sprite> BgSmall;
    std::shared_ptr<engine::Sprite> BgLarge;

    void OnFirstFrame() override;
};
