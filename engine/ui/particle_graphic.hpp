#pragma once

#include "engine/ui/graphic.hpp"

namespace engine {

class ParticleEffect;

// Draws the particle effect on its own object as part of the UI, for effects that live on a
// screen-space canvas (their world units are canvas pixels). The 3D pass then leaves it alone.
class ParticleGraphic final : public Graphic {
  public:
    ParticleGraphic() { raycastTarget = false; }
    std::shared_ptr<Texture> MainTexture() const override;
    void OnEnabled() override;
    void OnDisabled() override;
    // The particles move every frame: rebuild the mesh every frame.
    void OnLateFrame() override { SetAllDirty(); }

  protected:
    void OnPopulateMesh(VertexHelper& toFill) override;

  private:
    ParticleEffect* Effect() const;
};

}  // namespace engine
