#pragma once

#include "engine/scene/ref.hpp"

namespace engine {
class AnimatedElement;
class Button;
class Canvas;
class Image;
class World;
}  // namespace engine

class BottomPanel;
class GameOverPanel;
class TopPanel;
class UIMainManager;

namespace content {

// The interface as built: what the game and its tests reach by name.
struct Hud {
    // The canvas's own units: a portrait phone's width, whatever the window's size.
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;
    // The strip at the bottom that the weapon bar fills.
    static constexpr float kBottomPanelHeight = 400;

    engine::Ref<engine::Canvas> canvas;
    engine::Ref<UIMainManager> uiMainManager;
    engine::Ref<engine::AnimatedElement> background;
    engine::Ref<TopPanel> topPanel;
    engine::Ref<GameOverPanel> gameOverPanel;
    engine::Ref<BottomPanel> bottomPanel;
    engine::Ref<engine::Image> imgBossHp;
    engine::Ref<engine::Button> continueButton;
};

// Builds the canvas "Canvas" with the `UIMainManager` and, back to front, the pop-ups' backdrop,
// "TopPanel" (the boss's health bar, `imgBossHp`, shrinking towards its left end), "BottomPanel" (the
// strip the weapon bar goes on; touches that start on it are the UI's) and "GameOverPanel" (banner
// and "ContinueButton"), which starts hidden.
Hud BuildHud(engine::World& world);

}  // namespace content
