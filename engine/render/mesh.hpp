#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

// Up to four bones move a vertex; the weights of a vertex add up to 1.
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

// A range of the triangle list drawn with one material slot.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// Triangle geometry built in code. Front faces wind so that (b - a) x (c - a) points out of them.
// Optional lists are either empty or as long as `vertices`. After changing a built mesh, call
// MarkChanged() so the GPU copy is redone.
class Mesh {
  public:
    Mesh();
    // A copy is a new mesh with its own identity (and GPU copy).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;  // three indices per triangle
    std::vector<SubMesh> subMeshes;   // empty: the whole list is one sub-mesh
    // Skinning: a weight per vertex, and per bone the matrix from mesh space to that bone's space at
    // the bind pose.
    std::vector<BoneWeight> boneWeights;
    std::vector<glm::mat4> bindPoses;

    uint64_t Id() const { return id; }
    uint32_t Version() const { return version; }
    void MarkChanged() { ++version; }

    int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    // Smooth normals from the triangles, weighted by their areas.
    void ComputeNormals();
    // Axis-aligned bounds of the vertices: min and max corners (zero for an empty mesh).
    std::pair<Vector3, Vector3> Bounds() const;
    // Empty when consistent, otherwise what is wrong.
    std::string Validate() const;

  private:
    uint64_t id;
    uint32_t version = 0;
};

}  // namespace engine
