/*
 * Rebuilds a finished mesh as two layers, a recoloured and shifted copy followed by the original.
 * The setters just mark the graphic dirty, so the effect is applied to a freshly built mesh and
 * not on top of its own earlier result.
 */
#include "engine/ui/shadow.hpp"

#include <vector>

namespace engine {

void Shadow::SetEffectColor(Color value) {
    effectColor = value;
    MarkGraphicDirty();
}

void Shadow::SetEffectDistance(Vector2 value) {
    effectDistance = value;
    MarkGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool value) {
    useGraphicAlpha = value;
    MarkGraphicDirty();
}

void Shadow::ModifyMesh(VertexHelper& mesh) {
    // Copies, because Clear() empties the mesh they are read from.
    const std::vector<UiVertex> vertices = mesh.Vertices();
    const std::vector<uint32_t> indices = mesh.Indices();
    const int count = static_cast<int>(vertices.size());
    mesh.Clear();
    for (UiVertex v : vertices) {
        v.position += effectDistance;
        const float alpha = useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a;
        v.color = {effectColor.r, effectColor.g, effectColor.b, alpha};
        mesh.AddVert(v);
    }
    for (const UiVertex& v : vertices) mesh.AddVert(v);
    // Shadow triangles go first so that the original is drawn over them. With 4 source vertices,
    // triangle 0, 1, 2 is added as itself and then as 4, 5, 6.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
            mesh.AddTriangle(static_cast<int>(indices[i]) + pass * count,
                             static_cast<int>(indices[i + 1]) + pass * count,
                             static_cast<int>(indices[i + 2]) + pass * count);
}

}  // namespace engine
