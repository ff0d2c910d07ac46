#pragma once

#include <queue>

#include "core/singleton/singleton.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/animated_element.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/damage_numbers.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/knockout_stamp.hpp"
#include "ui/top_panel.hpp"

// On the canvas: holds the three panels and the knockout stamp, and brings the interface up before the first
// frame.
class UIMainManager : public Tallfern::Core::Runtime::Singleton::Singleton<UIMainManager> {
  private:
    engine::Ref<engine::AnimatedElement> background;

  public:
    // Nothing in the game queues into it.
    std::queue<engine::Ref<engine::AnimatedElement>> QueuePopup;
    engine::Ref<BottomPanel> bottomPanel;
    engine::Ref<TopPanel> topPanel;
    engine::Ref<GameOverPanel> gameOverPanel;
    // None in an interface built without them.
    engine::Ref<DamageNumbers> damageNumbers;
    engine::Ref<KnockoutStamp> knockout;

    void Init() override {}
    void OnFirstFrame() override;
    void SetBackground(engine::Ref<engine::AnimatedElement> element) { background = element; }
};
