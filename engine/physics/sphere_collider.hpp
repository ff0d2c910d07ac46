#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

class SphereCollider final : public Collider {
  public:
    explicit SphereCollider(float radius = 0.5f, Vector3 center = Vector3(0))
        : Collider(center), radius(radius) {}

    // Scaled by the largest axis of the world scale.
    float Radius() const { return radius; }
    void SetRadius(float value);

  private:
    std::unique_ptr<btConvexShape> MakeShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

    float radius;
};

}  // namespace engine
