/*
 * Turns bone poses into skin matrices and, for drawing on the CPU, into a posed copy of the mesh.
 * CaptureBindPoses stores inverse(bone) * own and ComputeSkinMatrices puts the bone's current
 * matrix in front, so if nothing has moved since the capture the product is just `own`.
 */
#include "engine/render/skinned_mesh_renderer.hpp"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>

#include "engine/scene/scene_object.hpp"

namespace engine {

void SkinnedMeshRenderer::ComputeSkinMatrices(std::vector<glm::mat4>& out) const {
    const size_t count = mesh ? mesh->bindPoses.size() : 0;
    out.resize(count);
    const glm::mat4 own = GetTransform().LocalToWorldMatrix();
    for (size_t i = 0; i < count; ++i) {
        const Transform* bone = i < bones.size() ? bones[i].Get() : nullptr;
        out[i] = bone ? bone->LocalToWorldMatrix() * mesh->bindPoses[i] : own;
    }
}

void SkinnedMeshRenderer::PoseMesh(Mesh& out) const {
    if (!mesh) throw std::logic_error("skinned mesh renderer on '" + Owner().Name() + "' has no mesh");
    const Mesh& m = *mesh;
    std::vector<glm::mat4> skin;
    ComputeSkinMatrices(skin);
    out = m;
    // The copy is already posed, so without its rig it can't be skinned a second time.
    out.boneWeights.clear();
    out.bindPoses.clear();
    const glm::mat4 own = GetTransform().LocalToWorldMatrix();
    for (size_t v = 0; v < m.vertices.size(); ++v) {
        glm::mat4 blend(0);
        if (m.boneWeights.empty() || skin.empty()) {
            blend = own;
        } else {
            const BoneWeight& w = m.boneWeights.at(v);
            // Unused influences are skipped, so their bone index is never looked up.
            for (int k = 0; k < 4; ++k)
                if (w.weight[k] != 0) blend += skin.at(static_cast<size_t>(w.boneIndex[k])) * w.weight[k];
        }
        out.vertices[v] = Vector3(blend * glm::vec4(m.vertices[v], 1));
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        if (v < m.normals.size())
            out.normals[v] = math::Normalize(glm::transpose(glm::inverse(glm::mat3(blend))) * m.normals[v]);
    }
    out.MarkChanged();
}

void SkinnedMeshRenderer::CaptureBindPoses() {
    if (!mesh) throw std::logic_error("skinned mesh renderer on '" + Owner().Name() + "' has no mesh");
    const glm::mat4 own = GetTransform().LocalToWorldMatrix();
    // The mesh may be shared, and its other users then get the new bind pose as well.
    mesh->bindPoses.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        mesh->bindPoses[i] = glm::inverse(bones[i]->LocalToWorldMatrix()) * own;
    mesh->MarkChanged();
}

}  // namespace engine
