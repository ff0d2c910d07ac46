#pragma once

#include <memory>
#include <string>

#include "engine/math/math.hpp"

namespace engine {
class Material;
class Mesh;
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace content {

// Round meshes stand along +y: this lays them along +z, the way the weapons point.
inline constexpr engine::Vector3 kAlongZ{90, 0, 0};

// One drawn part of a model built in code: a child of `parent` at a local pose, with its mesh and look.
engine::SceneObject& Part(engine::World& world, const std::string& name, engine::Transform& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> look,
                          engine::Vector3 at, engine::Vector3 euler = engine::Vector3(0),
                          engine::Vector3 scale = engine::Vector3(1));

}  // namespace content
