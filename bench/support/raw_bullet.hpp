#pragma once

// What the raw-Bullet peers of the benchmarks share.

#include <btBulletDynamicsCommon.h>

#include "engine/math/math.hpp"

namespace bench_support {

inline btVector3 Bt(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

// Puts a sphere back at `position` with `velocity` and no spin, as a new throw does.
inline void Rethrow(btRigidBody& sphere, engine::Vector3 position, engine::Vector3 velocity) {
    const btTransform pose(btQuaternion::getIdentity(), Bt(position));
    sphere.setWorldTransform(pose);
    sphere.setInterpolationWorldTransform(pose);
    sphere.setLinearVelocity(Bt(velocity));
    sphere.setAngularVelocity(btVector3(0, 0, 0));
    sphere.activate(true);
}

}  // namespace bench_support
