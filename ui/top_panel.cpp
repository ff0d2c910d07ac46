/*
 * Sizes and colours the boss's bar and draws the level label. SetInfo starts a level with a full
 * bar and a new label; SetHp then changes the bar alone. It reuses the height kept in
 * `sizeProgress`, so OnFirstFrame or SetInfo has to run before it.
 */
#include "ui/top_panel.hpp"

#include <algorithm>

#include "ui/pixel_text.hpp"

void TopPanel::OnFirstFrame() {
    sizeProgress = {width, kHeight, 0};
}

void TopPanel::SetInfo() {
    sizeProgress = {kFullWidth, kHeight, 0};
    imgBossHp->GetRectTransform().SetSizeDelta({kFullWidth, kHeight});
    imgBossHp->SetColor(BarColor(1));
    ShowLevel();
}

void TopPanel::SetHp(float percent) {
    const float x = percent * kFullWidth;
    sizeProgress.x = x;
    width = x;
    imgBossHp->GetRectTransform().SetSizeDelta({x, sizeProgress.y});
    imgBossHp->SetColor(BarColor(percent));
}

engine::Color TopPanel::BarColor(float percent) {
    constexpr engine::Color kFull{0.3f, 0.82f, 0.26f, 1}, kHalf{1, 0.8f, 0.12f, 1},
        kLow{0.9f, 0.14f, 0.12f, 1};
    // Red for the last fifth, so the bar warns before it runs out.
    constexpr float kRed = 0.2f;
    const float p = std::clamp(percent, 0.0f, 1.0f);
    // Both blends give yellow at 0.5, so the colour never jumps: 0.75 is halfway from yellow to
    // green, 0.35 halfway from red to yellow.
    if (p >= 0.5f) return engine::math::Lerp(kHalf, kFull, (p - 0.5f) / 0.5f);
    if (p >= kRed) return engine::math::Lerp(kLow, kHalf, (p - kRed) / (0.5f - kRed));
    return kLow;
}

std::string TopPanel::LevelText(int level) {
    return "LV " + std::to_string(level + 1);
}

void TopPanel::ShowLevel() {
    if (!levelLabel || !profile) return;
    const std::string text = LevelText(profile->GameLevel);
    // Left-aligned in a field of fixed width: the label's rectangle keeps its size.
    std::string field = text;
    // Only pads, never cuts: "LV 3" gains five spaces, while a text beyond the field keeps its
    // full length.
    field.resize(std::max<size_t>(field.size(), kLevelLetters), ' ');
    std::shared_ptr<engine::Sprite> sprite =
        ui::LabelSprite(text, field, {1, 0.95f, 0.7f, 1}, {0.16f, 0.05f, 0.06f, 1}, kLevelPixel);
    levelLabel->SetSprite(std::move(sprite));
    levelLabel->SetEnabled(true);
}
