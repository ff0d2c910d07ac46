#pragma once

#include <functional>
#include <memory>

#include "engine/scene/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/base_ui.hpp"
#include "vocab/player_profile.hpp"

// Shown when the boss is beaten; its continue button starts the next level.
class GameOverPanel : public BaseUI {
  private:
    bool isWin = false;

  public:
    engine::Ref<engine::RectTransform> banner;
    // The level flow's next level, and the progress saved once it is reached; both handed over when
    // the scene is built.
    std::function<void()> nextLevel;
    std::shared_ptr<PlayerProfile> profile;

    void SetInfo(bool _isWin);
    // The continue button's handler: the next level's load, then the panel hides; only while shown.
    void OnContinue();
};
