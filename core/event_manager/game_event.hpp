#pragma once

namespace Tallfern::Core::Runtime::EventManager {

// Base of every event class raised on the bus. The bus dispatches by an event's exact run-time class,
// so the destructor is virtual to give each event class its own type identity.
class GameEvent {
  public:
    virtual ~GameEvent() = default;
};

}  // namespace Tallfern::Core::Runtime::EventManager
