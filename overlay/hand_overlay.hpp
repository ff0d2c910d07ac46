#pragma once

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "overlay/hand_sprites.hpp"

// The hand cursor overlay, drawn over every other canvas.
inline constexpr int kHandOverlaySortingOrder = 1000;
// Seconds the built-in hand holds its pressed and lifted pictures.
inline constexpr float kHandTapTime = 0.2f;

// Builds the overlay: a screen-space canvas whose full-screen rectangle holds the HandController,
// the hand's container with its picture and drop shadow, and the click effect. Returns the
// controller's object. HandController's static settings are read at its first frame (following,
// shadow, rotation, hand type) or at every touch (isShowHand); with their initial values the hand
// stays hidden.
engine::SceneObject& BuildHandOverlay(engine::World& world, const HandSprites& sprites, float tapTime);
// With the built-in pictures and tap time.
engine::SceneObject& BuildHandOverlay(engine::World& world);
