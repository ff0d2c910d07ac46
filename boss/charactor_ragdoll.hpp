#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// Captures the skeleton's bone pose once, when created, and puts the bones back into it on demand
// and whenever it is enabled.
class CharactorRagdoll : public engine::Component {
  public:
    // Every body of the object and its active descendants in hierarchy order; the first is the pelvis.
    std::vector<engine::Ref<engine::RigidBody>> rig;
    // Local pose of each body's transform, by the index in `rig`.
    std::vector<engine::Vector3> posrig;
    std::vector<engine::Quaternion> rotrig;

    void OnCreate() override;
    void OnEnabled() override;

    // Restores the captured local poses and stops each body moving; spin is left as it is.
    void Reset();
    engine::Transform& GetPelvisTrans() const;
};
