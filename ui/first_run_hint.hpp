#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "vocab/game_events.hpp"

// A first run's guide, in two steps: an arrow at the weapon bar, then "Hold to fire" over the arena;
// it goes at the first round fired. Shown only while no level is stored and none was ever won. It
// is drawn only: every touch goes where it would go without it. Its graphics are switched on and
// off rather than shown as pop-ups, so a first run's trace reads as any other run's.
class FirstRunHint : public engine::Component {
  public:
    enum class Step { Off, WeaponBar, HoldToFire };
    // The weapon bar's step moves on after this long, or as soon as a weapon or group is pressed.
    static constexpr float kWeaponBarSeconds = 3;
    // How far the arrows bob, in canvas units, and how often, per second.
    static constexpr float kBob = 18;
    static constexpr float kBobRate = 1.6f;

    // Each step's graphics, on only while it is the step shown.
    std::vector<engine::Ref<engine::Graphic>> weaponBarStep;
    std::vector<engine::Ref<engine::Graphic>> holdToFireStep;
    // Bob up and down while shown.
    engine::Ref<engine::RectTransform> weaponBarArrow;
    engine::Ref<engine::RectTransform> holdToFireArrow;

    Step CurrentStep() const { return step; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void ShowStep(Step next);
    void OnShot(const WeaponShotEvent& e);
    void OnWeaponPicked(const WeaponItemClickEvent& e);
    void OnGroupPicked(const GroupItemClickEvent& e);
    void MoveOnFromBar();
    engine::Routine IeWeaponBar();

    Step step = Step::Off;
    // The bar's own start-up selection is raised in the first frame: no press of the player's.
    std::uint64_t firstFrame = 0;
    float bobTime = 0;
    engine::Vector2 weaponBarArrowHome{0};
    engine::Vector2 holdToFireArrowHome{0};
};
