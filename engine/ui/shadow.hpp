#pragma once

#include "engine/ui/graphic.hpp"

namespace engine {

// A drop shadow: a copy of the graphic's mesh in the shadow colour, moved by the distance and drawn
// behind it.
class Shadow final : public MeshEffect {
  public:
    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value);
    // In the graphic's local units; the default falls to the lower right.
    Vector2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(Vector2 value);
    // Whether the shadow also takes each vertex's own alpha.
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& mesh) override;

  private:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

}  // namespace engine
