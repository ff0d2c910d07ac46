#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"
#include "vocab/group_data.hpp"

namespace engine {
class AnimatedElement;
class Button;
class Canvas;
class Image;
class World;
}  // namespace engine

class BottomPanel;
class GameConfig;
class GameOverPanel;
class GroupItem;
class SettingsPanel;
class TopPanel;
class UIMainManager;
class WeaponBar;

namespace content {

// The interface as built: what the game and its tests reach by name.
struct Hud {
    // The canvas's own units: a portrait phone's width, whatever the window's size.
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    // The strip at the bottom that the weapon bar fills.
    static constexpr float kBottomPanelHeight = 400;
    // The bar's square buttons: groups in the lower row, the chosen group's weapons above them.
    static constexpr float kGroupItemSize = 160;
    static constexpr float kWeaponItemSize = 180;
    // Between the rows, and below the lower one.
    static constexpr float kRowGap = 24;
    // An icon's margin inside its button, as a share of the button.
    static constexpr float kIconInset = 0.14f;
    // The strip at the top that holds the health bar: its distance from the screen's top, its height.
    static constexpr float kTopPanelTop = 60;
    static constexpr float kTopPanelHeight = 150;
    // The health bar's frame, from the middle of that strip.
    static constexpr float kHpFrameX = 20;
    static constexpr float kHpFrameY = 14;
    static constexpr float kSettingsButtonSize = 124;
    // A row of the settings panel, and its switch's track.
    static constexpr engine::Vector2 kToggleRowSize{820, 116};
    static constexpr engine::Vector2 kToggleTrackSize{168, 84};

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<UIMainManager> uiMainManager;
    engine::Ref<engine::AnimatedElement> background;
    engine::Ref<TopPanel> topPanel;
    engine::Ref<GameOverPanel> gameOverPanel;
    engine::Ref<BottomPanel> bottomPanel;
    // "GroupItem_<GroupType>", in group order.
    std::vector<engine::Ref<GroupItem>> groupItems;
    // "WeaponBar", with one row "WeaponParent_<GroupType>" per group.
    engine::Ref<WeaponBar> weaponBar;
    engine::Ref<engine::Image> imgBossHp;
    engine::Ref<engine::Button> continueButton;
    // "SettingsButton" opens "SettingsPanel".
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<SettingsPanel> settingsPanel;
};

// Builds the canvas "Canvas" with the `UIMainManager` and, back to front, the pop-ups' backdrop,
// "TopPanel" (the boss's health bar, `imgBossHp`, shrinking towards its left end), "BottomPanel" (the
// weapon bar; touches that start on it are the UI's), "PauseBanner" (shown only while the
// application is paused), "GameOverPanel" (banner and
// "ContinueButton"), which starts hidden, and over everything "SettingsPanel", hidden until
// "SettingsButton" at the top right opens it: a switch per option ("ToggleSound", "ToggleMusic",
// "ToggleVibration", "TogglePauseOnFocusLoss", "ToggleSlowMotion", "ToggleCameraShake") and
// "SettingsClose". The bar has one group button per entry of `groupDatas`
// (entry i is group type i + 1) and registers the template "WeaponItem" its weapon buttons are copied
// from, on `config`'s gunNormal; the buttons get their pictures and weapons when the bar is set up.
Hud BuildHud(engine::World& world, const GameConfig& config,
             std::vector<std::shared_ptr<GroupData>> groupDatas);

}  // namespace content
