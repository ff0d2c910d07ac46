#pragma once

#include <utility>

#include "engine/physics/collider.hpp"

namespace engine {

class CapsuleCollider final : public Collider {
  public:
    enum class Axis { X, Y, Z };

    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, Axis direction = Axis::Y,
                             Vector3 center = Vector3(0))
        : Collider(center), radius(radius), height(height), direction(direction) {}

    float Radius() const { return radius; }
    void SetRadius(float value);
    // End to end, caps included; never less than the diameter.
    float Height() const { return height; }
    void SetHeight(float value);
    // The local axis the capsule lies along.
    Axis Direction() const { return direction; }
    void SetDirection(Axis value);

  private:
    std::unique_ptr<btConvexShape> MakeShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;
    // Scaled radius and the length of the straight part between the caps.
    std::pair<float, float> Scaled(Vector3 scale) const;

    float radius;
    float height;
    Axis direction;
};

}  // namespace engine
