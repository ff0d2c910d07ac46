/*
 * Stores the bones' local pose in lists parallel to `rig`, and Reset writes it back by the same
 * index, so the three must keep equal length and order. OnCreate has to run before the bones move,
 * since whatever pose it finds becomes the one restored.
 */
#include "boss/charactor_ragdoll.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

void CharactorRagdoll::OnCreate() {
    rig.clear();
    for (engine::RigidBody* body : Owner().GetComponentsInChildren<engine::RigidBody>())
        rig.emplace_back(body);
    posrig.resize(rig.size());
    rotrig.resize(rig.size());
    for (size_t i = 0; i < rig.size(); ++i) {
        const engine::Transform& t = rig[i]->GetTransform();
        posrig[i] = t.LocalPosition();
        rotrig[i] = t.LocalRotation();
    }
}

void CharactorRagdoll::OnEnabled() {
    Reset();
}

void CharactorRagdoll::Reset() {
    for (size_t i = 0; i < rig.size(); ++i) {
        engine::Transform& t = rig[i]->GetTransform();
        t.SetLocalPosition(posrig[i]);
        t.SetLocalRotation(rotrig[i]);
        rig[i]->SetVelocity(engine::Vector3(0));
    }
}

// With no body captured, at(0) throws.
engine::Transform& CharactorRagdoll::GetPelvisTrans() const {
    return rig.at(0)->GetTransform();
}
