/*
 * Builds and caches the mesh of a UI graphic. Mesh checks the dirty flag and compares the
 * rectangle with that of the last build, refills through OnPopulateMesh when either calls for it,
 * then lets the object's mesh effects alter the result. Colour changes and effects being switched
 * on or off set the flag, so the work waits until the mesh is next asked for.
 */
#include "engine/ui/graphic.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

void Graphic::SetColor(Color value) {
    if (value == color) return;
    color = value;
    SetAllDirty();
}

const VertexHelper& Graphic::Mesh() {
    const Rect rect = GetRectTransform().GetRect();
    if (!dirty && rect == meshRect) return mesh;
    // Cleared before the build, so a mark made while building leads to another rebuild, and a
    // failed build is not tried again until something changes.
    dirty = false;
    meshRect = rect;
    mesh.Clear();
    World& world = World::Current();
    bool built = false;
    world.Guard(*this, "mesh", [&] {
        OnPopulateMesh(mesh);
        built = true;
    });
    if (!built) {
        mesh.Clear();  // half a mesh is worse than none
        return mesh;
    }
    for (const auto& component : Owner().Components()) {
        auto* effect = dynamic_cast<MeshEffect*>(component.get());
        if (effect && effect->IsAlive() && effect->Enabled())
            world.Guard(*effect, "mesh effect", [&] { effect->ModifyMesh(mesh); });
    }
    return mesh;
}

void Graphic::OnPopulateMesh(VertexHelper& toFill) {
    AddQuad(toFill, GetRectTransform().GetRect(), color, {0, 0}, {1, 1});
}

void Graphic::AddQuad(VertexHelper& toFill, const Rect& rect, Color color, Vector2 uvMin, Vector2 uvMax) {
    // Indices start after the vertices already there: with 4 present, the triangles are 4, 5, 6
    // and 6, 7, 4.
    const int first = toFill.CurrentVertCount();
    const Vector2 lo = rect.Min();
    const Vector2 hi = rect.Max();
    toFill.AddVert({lo.x, lo.y}, color, {uvMin.x, uvMin.y});
    toFill.AddVert({lo.x, hi.y}, color, {uvMin.x, uvMax.y});
    toFill.AddVert({hi.x, hi.y}, color, {uvMax.x, uvMax.y});
    toFill.AddVert({hi.x, lo.y}, color, {uvMax.x, uvMin.y});
    toFill.AddTriangle(first, first + 1, first + 2);
    toFill.AddTriangle(first + 2, first + 3, first);
}

void MeshEffect::MarkGraphicDirty() {
    for (const auto& c : Owner().Components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->IsAlive())
            graphic->SetAllDirty();
}

}  // namespace engine
