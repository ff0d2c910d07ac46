/*
 * Turns touch events into the movements and pictures of an on-screen hand. OnFirstFrame subscribes
 * to the touch input and applies the static settings; the finger callbacks then pass screen points
 * to HandDown, UpdateHandPos and HandUp, which place the hand through MoveHandTo and start the
 * press and lift routines. OnFrame can make the hand trail the mouse, except while isHolding says
 * a finger is down. OnGui separately draws the sides of the portrait frame.
 */
#include "overlay/hand_controller.hpp"

#include <stdexcept>

#include "core/utils/wait_utils.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "overlay/drawing.hpp"

using engine::Vector2;
using engine::Vector3;
using Tallfern::Core::Runtime::Utils::WaitUtils;

void HandController::OnFirstFrame() {
    engine::World::Current().GetOrAddSystem<engine::TouchInput>().AddListener(*this, true);
    rectTrans = &engine::RectTransform::On(Owner());
    canvas = Owner().GetComponentInParent<engine::Canvas>();
    ShowHand(isHandFollowMouse);
    handShadow->SetEnabled(isHandShadow);
    handImg->GetTransform().SetLocalEulerAngles({0, 0, handRotation});
    SetHandType(handTypeIndex);
}

void HandController::OnDestroyed() {
    // GetSystem can return null, unlike GetOrAddSystem, so teardown does not create an input
    // system merely to leave it.
    if (auto* touch = engine::World::Current().GetSystem<engine::TouchInput>()) touch->RemoveListener(*this);
}

void HandController::OnFingerDown(const engine::Finger& finger) {
    HandDown(finger.screenPosition);
}

void HandController::OnFingerUpdate(const engine::Finger& finger) {
    UpdateHandPos(finger.screenPosition);
}

void HandController::OnFingerUp(const engine::Finger& finger) {
    HandUp(finger.screenPosition);
}

bool HandController::MoveHandTo(Vector2 screenPoint) {
    Vector2 local;
    if (!rectTrans->ScreenPointToLocalPoint(screenPoint, local)) return false;
    handTrans->SetAnchoredPosition(local + handOffset);
    return true;
}

void HandController::HandDown(Vector2 screenPoint) {
    if (!isShowHand) return;
    // Set before the move, so OnFrame stops following the mouse even when the point cannot be
    // converted.
    isHolding = true;
    if (!MoveHandTo(screenPoint)) return;
    ShowHand(true);
    StartRoutine(CoHandDown());
}

void HandController::UpdateHandPos(Vector2 screenPoint) {
    if (!isShowHand) return;
    MoveHandTo(screenPoint);
}

void HandController::HandUp(Vector2 screenPoint) {
    if (!isShowHand) return;
    isHolding = false;
    if (MoveHandTo(screenPoint)) StartRoutine(CoHandUp());
}

void HandController::SetHandFollowMouse(bool _isHandFollowMouse) {
    isHandFollowMouse = _isHandFollowMouse;
    ShowHand(isHandFollowMouse);
}

void HandController::SetHandShadow(bool isShadow) {
    isHandShadow = isShadow;
    handShadow->SetEnabled(isHandShadow);
}

void HandController::SetHandRotation(int rotation) {
    handImg->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(rotation)});
}

void HandController::SetHandType(int handType) {
    if (handType < 1) throw std::invalid_argument("hand types count from 1");
    if (fingerUpSprites.empty()) throw std::logic_error("the hand has no sprites");
    // A remainder, so types past the end wrap around to the first.
    handTypeIndex = (handType - 1) % static_cast<int>(fingerUpSprites.size());
    // The sprite has to be set before its pivot is read below. With three sprites, type 4 gives (4
    // - 1) % 3 = 0, the first picture.
    SetSprite(fingerDownSprites);
    // The sprite's pivot is its fingertip: put that on the hand's position.
    engine::RectTransform& imageRect = handImg->GetRectTransform();
    imageRect.SetPivot(handImg->GetSprite()->pivot);
    imageRect.SetAnchoredPosition({0, 0});
}

void HandController::CalculateFrameRect() {
    if (frameSize.y <= 0) throw std::invalid_argument("the portrait frame needs a height");
    // Whole units, rounded down: for a 9 x 16 frame on a 1920 x 1080 screen, 1080 / 16 gives 67,
    // the width is 9 * 67 = 603 and the left edge (1920 - 603) / 2 = 658.
    const int unit = engine::Screen::height / frameSize.y;
    const int frameWidth = frameSize.x * unit;
    frameRect = {static_cast<float>((engine::Screen::width - frameWidth) / 2), 0,
                 static_cast<float>(frameWidth), static_cast<float>(engine::Screen::height)};
}

void HandController::OnFrame() {
    if (isHolding || !isShowHand || !isHandFollowMouse) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const Vector2 mouse = engine::World::Current().GetOrAddSystem<engine::TouchInput>().MousePosition();
    // Viewport coordinates are fractions of the camera's view; scaled by the canvas they become a
    // screen point again, so 0.5 across 1080 pixels gives 540.
    const Vector3 viewport = camera->ScreenToViewportPoint(Vector3(mouse, 0));
    const engine::Rect pixels = canvas->PixelRect();
    MoveHandTo({viewport.x * pixels.width, viewport.y * pixels.height});
}

void HandController::OnGui() {
    // A frame found wider than the screen once is not looked at again.
    if (!isFrame16x9 || frameRect.x < 0) return;
    CalculateFrameRect();
    const engine::Color red{1, 0, 0, 1};
    const float left = frameRect.x;
    const float right = frameRect.x + frameRect.width;
    const float top = frameRect.y;
    const float bottom = frameRect.y + frameRect.height;
    Drawing::DrawLine(Vector2(left, bottom), Vector2(left, top), red, 10.0f);
    Drawing::DrawLine(Vector2(right, top), Vector2(right, bottom), red, 10.0f);
}

// Switches the hand's container, a child of the controller's object, so the controller stays
// active while the hand is hidden.
void HandController::ShowHand(bool show) {
    handTrans->Owner().SetActive(show);
}

void HandController::SetSprite(const std::vector<std::shared_ptr<engine::Sprite>>& sprites) {
    // SetHandType bounds the index by fingerUpSprites alone; at() throws if the list passed is too
    // short for it.
    handImg->SetSprite(sprites.at(static_cast<size_t>(handTypeIndex)));
}

engine::Routine HandController::CoHandDown() {
    SetSprite(fingerUpSprites);
    co_await WaitUtils::Wait0p1Sec;
    SetSprite(fingerDownSprites);
    // The effect is not a child of the hand, so it is moved to where the hand is now, after any
    // dragging during the wait.
    clickEff->GetTransform().SetPosition(handTrans->GetTransform().Position());
    clickEff->Play();
    co_await engine::WaitForSeconds{tapTime};
}

// The opening wait equals the one in CoHandDown, so a quick tap still shows its press: down at 0 s
// presses at 0.1 s, up at 0.05 s lifts at 0.15 s.
engine::Routine HandController::CoHandUp() {
    co_await WaitUtils::Wait0p1Sec;
    SetSprite(fingerUpSprites);
    co_await engine::WaitForSeconds{tapTime};
    if (!isHandFollowMouse) ShowHand(false);
}

// Takes a local point as it is, without handOffset. The press comes 0.2 s after the hand appears
// and the lift at 0.4 s; with a tapTime of 0.2 the hand hides at 0.6 s unless it follows the
// mouse.
engine::Routine HandController::CoHandTap(Vector2 localPos) {
    handTrans->SetAnchoredPosition(localPos);
    ShowHand(true);
    SetSprite(fingerUpSprites);
    co_await WaitUtils::Wait0p2Sec;
    SetSprite(fingerDownSprites);
    co_await WaitUtils::Wait0p2Sec;
    SetSprite(fingerUpSprites);
    co_await engine::WaitForSeconds{tapTime};
    if (!isHandFollowMouse) ShowHand(false);
}
