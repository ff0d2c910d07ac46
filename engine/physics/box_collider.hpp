#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

class BoxCollider final : public Collider {
  public:
    explicit BoxCollider(Vector3 size = Vector3(1), Vector3 center = Vector3(0))
        : Collider(center), size(size) {}

    // Full edge lengths along the object's local axes.
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value);

  private:
    std::unique_ptr<btConvexShape> MakeShape(Vector3 scale) const override;
    float Volume(Vector3 scale) const override;

    Vector3 size;
};

}  // namespace engine
