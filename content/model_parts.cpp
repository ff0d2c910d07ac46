/*
 * Makes one drawn piece of a model: a child object under the given parent, its local pose, and a
 * renderer holding its mesh and material.
 */
#include "content/model_parts.hpp"

#include <utility>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace content {

engine::SceneObject& Part(engine::World& world, const std::string& name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> look,
                          engine::Vector3 at, engine::Vector3 euler, engine::Vector3 scale) {
    engine::SceneObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalEulerAngles(euler);
    o.GetTransform().SetLocalScale(scale);
    auto& renderer = o.AddComponent<engine::MeshRenderer>();
    // The pointers arrive by value, so moving them spends only this function's copies: a caller
    // can pass one mesh to several parts.
    renderer.mesh = std::move(mesh);
    renderer.SetMaterial(std::move(look));
    return o;
}

}  // namespace content
