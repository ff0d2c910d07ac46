#pragma once

#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// Gives every collider of its object and its active descendants one tag when created, then removes
// itself; colliders added later stay as they are.
class TagExtension : public engine::Component {
  public:
    explicit TagExtension(std::string tag = "", engine::LayerMask layer = 0)
        : tag(std::move(tag)), layer(layer) {}

    std::vector<engine::Ref<engine::Collider>> colliders;
    std::string tag;
    // Authored alongside the tag; nothing reads it.
    engine::LayerMask layer;

    void OnCreate() override;
};
