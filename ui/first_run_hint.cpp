/*
 * Follows shots and bar presses through the event bus and steps from the bar arrow to the fire
 * hint to Off. OnFirstFrame shows the first step and starts its timer; the timer or a press brings
 * the second, and a shot ends the guide from either. In a later run step stays Off, and the
 * handlers and OnFrame do nothing.
 */
#include "ui/first_run_hint.hpp"

#include <cmath>

#include "core/event_manager/event_manager.hpp"
#include "engine/time/time.hpp"
#include "vocab/player_profile.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

void FirstRunHint::OnEnabled() {
    EventManager& bus = EventManager::Instance();
    bus.AddListener(EventDelegate<WeaponShotEvent>::Bind<&FirstRunHint::OnShot>(this));
    bus.AddListener(EventDelegate<WeaponItemClickEvent>::Bind<&FirstRunHint::OnWeaponPicked>(this));
    bus.AddListener(EventDelegate<GroupItemClickEvent>::Bind<&FirstRunHint::OnGroupPicked>(this));
}

void FirstRunHint::OnDisabled() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(EventDelegate<WeaponShotEvent>::Bind<&FirstRunHint::OnShot>(this));
    bus.RemoveListener(EventDelegate<WeaponItemClickEvent>::Bind<&FirstRunHint::OnWeaponPicked>(this));
    bus.RemoveListener(EventDelegate<GroupItemClickEvent>::Bind<&FirstRunHint::OnGroupPicked>(this));
}

void FirstRunHint::OnFirstFrame() {
    firstFrame = engine::Time::FrameCount();
    // The resting places are read before any bobbing, since OnFrame sets home plus offset rather
    // than adding to the current position.
    weaponBarArrowHome = weaponBarArrow->AnchoredPosition();
    holdToFireArrowHome = holdToFireArrow->AnchoredPosition();
    if (!PlayerProfile::IsFirstRun()) return;
    ShowStep(Step::WeaponBar);
    StartRoutine(IeWeaponBar());
}

void FirstRunHint::OnFrame() {
    if (step == Step::Off) return;
    bobTime += engine::Time::RealDeltaTime();
    // One full swing takes 1 / 1.6 = 0.625 seconds, up to 18 units each way.
    const engine::Vector2 bob(0, kBob * std::sin(bobTime * kBobRate * 6.2831853f));
    weaponBarArrow->SetAnchoredPosition(weaponBarArrowHome + bob);
    holdToFireArrow->SetAnchoredPosition(holdToFireArrowHome + bob);
}

void FirstRunHint::ShowStep(Step next) {
    step = next;
    // Both lists are set on each change, so Off switches everything off.
    for (const engine::Ref<engine::Graphic>& g : weaponBarStep) g->SetEnabled(next == Step::WeaponBar);
    for (const engine::Ref<engine::Graphic>& g : holdToFireStep) g->SetEnabled(next == Step::HoldToFire);
}

void FirstRunHint::OnShot(const WeaponShotEvent&) {
    if (step == Step::Off) return;
    // Without this the bar's timer could still run out and bring the fire hint back after the
    // shot.
    StopAllRoutines();
    ShowStep(Step::Off);
}

void FirstRunHint::OnWeaponPicked(const WeaponItemClickEvent&) {
    MoveOnFromBar();
}

void FirstRunHint::OnGroupPicked(const GroupItemClickEvent&) {
    MoveOnFromBar();
}

void FirstRunHint::MoveOnFromBar() {
    // The step test also keeps later bar presses from reviving a finished guide.
    if (step != Step::WeaponBar || engine::Time::FrameCount() == firstFrame) return;
    StopAllRoutines();
    ShowStep(Step::HoldToFire);
}

engine::Routine FirstRunHint::IeWeaponBar() {
    co_await engine::WaitForSeconds{kWeaponBarSeconds};
    ShowStep(Step::HoldToFire);
}
