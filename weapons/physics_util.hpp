#pragma once

#include "engine/math/math.hpp"

// The watermelon's arc. The horizontal plane is x-z; `gravity` is negative, along y.
class PhysicsUtil {
  public:
    // The launch velocity of an arc from `from` that peaks `heightOff` above `to` (or at the launch
    // height, when that is higher) and comes down on `to`; `rangeOff` lengthens the throw. An arc
    // with no time in the air (both ends at its apex) gets no horizontal speed.
    static engine::Vector3 GetParabolaInitVelocity(engine::Vector3 from, engine::Vector3 to, float gravity,
                                                   float heightOff, float rangeOff);
    // One step of `time` along the arc. The caller then adds gravity x time to its vertical speed,
    // so each step uses the vertical speed the previous one left.
    static engine::Vector3 GetParabolaNextPosition(engine::Vector3 position, engine::Vector3 velocity,
                                                   float gravity, float time);
};
