#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/ui_draw_list.hpp"

namespace engine {

// The mesh a graphic builds for itself: vertices in its rectangle's local units (origin at the
// pivot) and triangles as index triples.
class VertexHelper {
  public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(indices.size()); }

    void AddVert(Vector2 position, Color color, Vector2 uv) { vertices.push_back({position, uv, color}); }
    void AddVert(const UiVertex& vertex) { vertices.push_back(vertex); }
    // Throws std::out_of_range for an index that names no vertex.
    void AddTriangle(int a, int b, int c);

    const UiVertex& GetVertex(int index) const { return vertices.at(static_cast<size_t>(index)); }
    void SetVertex(int index, const UiVertex& vertex) { vertices.at(static_cast<size_t>(index)) = vertex; }
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }

  private:
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace engine
