#pragma once

#include <memory>
#include <string>

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "ui/base_ui.hpp"
#include "vocab/player_profile.hpp"

// The boss's health bar: one image whose width is the remaining share of 396 units, coloured from
// green when full through yellow to red when nearly empty. Beside it, the level being played.
class TopPanel : public BaseUI {
  public:
    static constexpr float kFullWidth = 396;
    static constexpr float kHeight = 52;
    // The level label's text is padded to this many letters, so its rectangle never changes size.
    static constexpr int kLevelLetters = 9;
    // The label's letters: font dots of this many texture pixels.
    static constexpr int kLevelPixel = 6;

    float width = kFullWidth;
    engine::Ref<engine::Image> imgBossHp;
    // "LV <n>", n counted from 1; shown from the first level's start.
    engine::Ref<engine::Image> levelLabel;
    // The saved progress whose level the label shows; handed over when the scene is built.
    std::shared_ptr<const PlayerProfile> profile;

    void OnFirstFrame() override;
    // A full bar, and the level label for the level that starts.
    void SetInfo();
    // `percent` of the full width; not clamped.
    void SetHp(float percent);

    // The bar's colour for a remaining share of the health (clamped to 0..1).
    static engine::Color BarColor(float percent);
    // The label's text for a saved level, counted from 0.
    static std::string LevelText(int level);

  private:
    void ShowLevel();

    engine::Vector3 sizeProgress{0};
};
