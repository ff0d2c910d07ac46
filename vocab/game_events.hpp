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

// Declared end-of-game notice; nothing raises or listens to it yet.
class FinishGameEvent : public Tallfern::Core::Runtime::EventManager::GameEvent {};
