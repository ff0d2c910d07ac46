#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/base_ui.hpp"
#include "vocab/level_record.hpp"
#include "vocab/player_profile.hpp"

// Shown when the boss is beaten; its continue button starts the next level. Its result card shows
// the kill's time against the level's par and best, the stars it earned and the weapons used.
class GameOverPanel : public BaseUI {
  private:
    bool isWin = false;

  public:
    // The card's rows are padded to these many letters, so their rectangles never change size.
    static constexpr int kLineLetters = 24;
    static constexpr int kWeaponLetters = 24;
    // Font dots of this many texture pixels.
    static constexpr int kLinePixel = 6;
    static constexpr int kWeaponPixel = 5;
    static constexpr engine::Color kStarLit{1, 0.8f, 0.16f, 1};
    static constexpr engine::Color kStarUnlit{0.26f, 0.27f, 0.32f, 1};

    engine::Ref<engine::RectTransform> banner;
    // The level flow's next level, and the progress saved once it is reached; both handed over when
    // the scene is built.
    std::function<void()> nextLevel;
    std::shared_ptr<PlayerProfile> profile;
    // "TIME ... PAR ..." and "BEST ...".
    engine::Ref<engine::Image> timeLabel;
    engine::Ref<engine::Image> bestLabel;
    // Shown only for a new best.
    engine::Ref<engine::Image> newBestLabel;
    // Three, left to right; lit up to the stars earned.
    std::vector<engine::Ref<engine::Image>> stars;
    // One row per weapon used, the most used first; rows beyond them stay empty.
    std::vector<engine::Ref<engine::Image>> weaponRows;

    void SetInfo(bool _isWin);
    // Fills the card; the panel shows it when it comes up.
    void SetResult(const LevelResult& result);
    // The continue button's handler: the next level's load, then the panel hides; only while shown.
    void OnContinue();

    static std::string TimeText(const LevelResult& result);
    static std::string BestText(const LevelResult& result);
    static std::string WeaponHeader();
    static std::string WeaponRowText(WeaponType weapon, const LevelRecord::Tally& tally);
    // The weapons that let off a round or landed a hit, by rounds (then by type), at most `rows`.
    static std::vector<WeaponType> WeaponsUsed(const LevelRecord::Tallies& tallies, std::size_t rows);
};
