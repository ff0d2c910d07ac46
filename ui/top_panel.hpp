#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "ui/base_ui.hpp"

// The boss's health bar: one image whose width is the remaining share of 396 units.
class TopPanel : public BaseUI {
  public:
    static constexpr float kFullWidth = 396;
    static constexpr float kHeight = 52;

    float width = kFullWidth;
    engine::Ref<engine::Image> imgBossHp;

    void OnFirstFrame() override;
    // A full bar.
    void SetInfo();
    // `percent` of the full width; not clamped.
    void SetHp(float percent);

  private:
    engine::Vector3 sizeProgress{0};
};
