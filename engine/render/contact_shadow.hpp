#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Transform;

// Soft dark blobs on a level floor where the points it follows (a body's bones) cast them along
// `direction`: where a body meets the floor it looks set on it. Each blob is a blended quad of the
// shadow dot lying on the floor, wider and fainter as its point rises, gone from `fadeHeight` up.
// Far cheaper than a shadow map on a software driver. Needs no material (the list is left empty).
class ContactShadow : public Renderer {
  public:
    struct Caster {
        Ref<Transform> transform;
        Vector3 offset{0};    // the point, in the transform's space
        float radius = 0.3f;  // the blob's radius when the point touches the floor
    };
    struct Blob {
        Vector3 centre;  // on the floor
        float radius = 0;
        float opacity = 0;
    };

    std::vector<Caster> casters;
    float floorHeight = 0;
    Vector3 direction{0, -1, 0};  // cast along; straight down when it does not point down
    float fadeHeight = 1.5f;  // above the floor
    float opacity = 0.6f;     // of a blob touching the floor
    Color color = Color::Black();

    // The blobs to draw now, one per caster that is alive, active and below the fade height.
    void Blobs(std::vector<Blob>& out) const;
};

}  // namespace engine
