#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

// Ready-made meshes, centred on the origin, with normals and texture coordinates. Round shapes
// stand along +y; the plane lies in x-z facing +y; the quad lies in x-y facing -z (the viewer).
class PrimitiveMesh {
  public:
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3(1));
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // `height` is the whole length, end caps included; it is at least twice the radius.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24,
                                         int rings = 8);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
    // Base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1, int segments = 24);
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10}, int subdivisions = 10);
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});
};

}  // namespace engine
