#pragma once

#include "engine/scene/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui/base_ui.hpp"

// Shown when the boss is beaten; its continue button starts the next level.
class GameOverPanel : public BaseUI {
  private:
    bool isWin = false;

  public:
    engine::Ref<engine::RectTransform> banner;

    void SetInfo(bool _isWin);
    // The continue button's handler: the next level's load, then the panel hides; only while shown.
    void OnContinue();
};
