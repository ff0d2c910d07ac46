#pragma once

#include <memory>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/vertex_helper.hpp"

namespace engine {

// Something a canvas draws: it builds its own mesh over its rectangle and keeps it until it is
// marked dirty or its rectangle changes. Mesh effects on the same object (a shadow ...) rework the
// mesh after it is built.
class Graphic : public Component {
  public:
    // Whether the graphic catches touches.
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color value);
    RectTransform& GetRectTransform() const { return RectTransform::On(Owner()); }
    // The texture the mesh samples; null draws plain colour.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    // Everything the graphic keeps (its mesh) is rebuilt before it is next drawn.
    void SetAllDirty() { dirty = true; }
    // The mesh in local units, rebuilt first when needed.
    const VertexHelper& Mesh();

    void OnEnabled() override { SetAllDirty(); }

  protected:
    // Fills the cleared `toFill`; the default covers the rectangle with the colour.
    virtual void OnPopulateMesh(VertexHelper& toFill);
    static void AddQuad(VertexHelper& toFill, const Rect& rect, Color color, Vector2 uvMin, Vector2 uvMax);

  private:
    Color color = Color::White();
    VertexHelper mesh;
    Rect meshRect;
    bool dirty = true;
};

// A component that reworks the mesh of the graphic on its object after the graphic has built it.
class MeshEffect : public Component {
  public:
    virtual void ModifyMesh(VertexHelper& mesh) = 0;

    void OnEnabled() override { MarkGraphicDirty(); }
    void OnDisabled() override { MarkGraphicDirty(); }

  protected:
    void MarkGraphicDirty();
};

}  // namespace engine
