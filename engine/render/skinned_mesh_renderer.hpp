#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

// A mesh whose vertices follow bones: each vertex is moved by up to four bones, bone i by
// bones[i]'s current pose relative to bind pose i of the mesh. Drawn skinned on the GPU for up to
// kMaxGpuBones bones, on the CPU beyond that.
class SkinnedMeshRenderer : public Renderer {
  public:
    static constexpr int kMaxGpuBones = 64;

    std::shared_ptr<Mesh> mesh;
    std::vector<Ref<Transform>> bones;

    // Per bone, mesh space at the bind pose to world space now. A destroyed or missing bone
    // leaves its vertices where this renderer's transform puts them.
    void ComputeSkinMatrices(std::vector<glm::mat4>& out) const;
    // The mesh as the bones pose it now, in world space.
    void PoseMesh(Mesh& out) const;
    // Makes the current poses of the bones, and this renderer's transform, the bind pose.
    void CaptureBindPoses();
};

}  // namespace engine
