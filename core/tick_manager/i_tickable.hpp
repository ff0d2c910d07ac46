#pragma once

#include <cstdint>

namespace Tallfern::Core::Runtime::TickManager {

// An object the tick manager calls once a frame. The manager keeps a plain pointer: a tickable must
// be removed before it is destroyed.
class ITickable {
  public:
    virtual ~ITickable() = default;
    // The group; must not change while the object is registered.
    virtual int32_t GetId() const = 0;
    // `dt`: the frame's elapsed game time, in seconds.
    virtual void OnTickableUpdated(float dt) = 0;
    // The object's position in its group when it was added; later removals leave it stale.
    virtual void SetListIndex(int index) = 0;
};

}  // namespace Tallfern::Core::Runtime::TickManager
