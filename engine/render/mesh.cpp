/*
 * Gives each mesh object its own id and keeps its geometry lists usable together. The id says
 * which mesh it is and the version says which state of it, so a holder of a copy can compare both
 * to see whether its copy is stale. Code that edits the public lists directly has to bump the
 * version itself; assignment and ComputeNormals do so here.
 */
#include "engine/render/mesh.hpp"

#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <stdexcept>

namespace engine {
namespace {

// Atomic, so meshes built on different threads still get different ids. Counting starts at 1.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace

Mesh::Mesh() : id(NextMeshId()) {}

// Declaring the copy also means there is no implicit move: moving from a mesh copies its lists and
// takes a new id. The version starts again at 0.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      triangles(other.triangles),
      subMeshes(other.subMeshes),
      boneWeights(other.boneWeights),
      bindPoses(other.bindPoses),
      id(NextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    triangles = other.triangles;
    subMeshes = other.subMeshes;
    boneWeights = other.boneWeights;
    bindPoses = other.bindPoses;
    // The id stays, since this is still the same mesh object; only the new version shows that its
    // contents were replaced.
    MarkChanged();
    return *this;
}

SubMesh Mesh::GetSubMesh(int index) const {
    if (subMeshes.empty()) {
        if (index != 0) throw std::out_of_range("mesh '" + name + "' has one sub-mesh");
        return {0, static_cast<uint32_t>(triangles.size())};
    }
    // A negative index becomes a huge size_t, so at() throws for it as well.
    return subMeshes.at(static_cast<size_t>(index));
}

void Mesh::ComputeNormals() {
    normals.assign(vertices.size(), Vector3(0));
    // Written as i + 2 < size because size - 2 would wrap round for a list shorter than three.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Unnormalised: its length is twice the triangle's area, which weights the sum.
        const Vector3 n = glm::cross(vertices.at(b) - vertices.at(a), vertices.at(c) - vertices.at(a));
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = math::Normalize(n);
    MarkChanged();
}

std::pair<Vector3, Vector3> Mesh::Bounds() const {
    if (vertices.empty()) return {Vector3(0), Vector3(0)};
    // Starting from a real vertex, not zero, keeps the origin out of the bounds of a mesh that
    // lies away from it.
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {lo, hi};
}

std::string Mesh::Validate() const {
    const size_t n = vertices.size();
    if (triangles.size() % 3 != 0) return "triangle list length is not a multiple of 3";
    for (uint32_t index : triangles)
        if (index >= n) return "triangle index " + std::to_string(index) + " is past the last vertex";
    if (!normals.empty() && normals.size() != n) return "normals and vertices differ in count";
    if (!uv.empty() && uv.size() != n) return "uv and vertices differ in count";
    if (!colors.empty() && colors.size() != n) return "colors and vertices differ in count";
    if (!boneWeights.empty() && boneWeights.size() != n) return "bone weights and vertices differ in count";
    if (!boneWeights.empty() && bindPoses.empty()) return "bone weights but no bind poses";
    // All four indices count, even those with zero weight.
    for (const BoneWeight& w : boneWeights)
        for (int b : w.boneIndex)
            if (b < 0 || static_cast<size_t>(b) >= bindPoses.size())
                return "bone index " + std::to_string(b) + " has no bind pose";
    for (const SubMesh& s : subMeshes)
        if (s.firstIndex + s.indexCount > triangles.size()) return "a sub-mesh runs past the triangle list";
    return {};
}

}  // namespace engine
