#pragma once

#include "core/event_manager/game_event.hpp"
#include "vocab/game_enums.hpp"

// The game's events on the core event bus. Raisers make a new event, set its field and raise it.

// A group of the weapon bar was chosen.
class GroupItemClickEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {
  public:
    ::GroupType GroupType = ::GroupType::None;
};

// A weapon was chosen.
class WeaponItemClickEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {
  public:
    ::WeaponType WeaponType = ::WeaponType::None;
};

// A weapon let off one round: a bullet, a burst of flame, a zap or a projectile.
class WeaponShotEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {
  public:
    ::WeaponType WeaponType = ::WeaponType::None;
};

// A hit landed on the living boss; `WeaponType` is the weapon held at the time.
class BossHitEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {
  public:
    ::WeaponType WeaponType = ::WeaponType::None;
};

// The killing blow, raised before the level won is saved.
class BossKnockedOutEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {};

// Declared end-of-game notice; nothing raises or listens to it yet.
class FinishGameEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {};
