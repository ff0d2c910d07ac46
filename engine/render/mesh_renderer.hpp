#pragma once

#include <memory>

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Draws a mesh at its transform, sub-mesh i with material slot i.
class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
