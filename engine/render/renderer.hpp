#pragma once

#include <memory>
#include <vector>

#include "engine/render/material.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Base of everything drawn in the 3D scene. Each keeps a list of material slots; slot i draws
// sub-mesh i. A change of a slot's material is traced as "material" (obj, slot, material).
class Renderer : public Component {
  public:
    using MaterialList = std::vector<std::shared_ptr<Material>>;

    // A copy: change it and write it back with SetMaterials.
    MaterialList Materials() const { return materials; }
    const MaterialList& MaterialSlots() const { return materials; }
    void SetMaterials(MaterialList list);
    // Slot 0, or null when the list is empty.
    const std::shared_ptr<Material>& GetMaterial() const;
    void SetMaterial(std::shared_ptr<Material> material) { SetMaterial(0, std::move(material)); }
    // Grows the list when `slot` is past its end.
    void SetMaterial(int slot, std::shared_ptr<Material> material);
    int MaterialCount() const { return static_cast<int>(materials.size()); }

    // Among blended drawables, lower orders are drawn first (behind), then far to near.
    int drawOrder = 0;
    // Drawn after the rest of the scene and over it, whatever lies nearer: for what must stay
    // readable, such as a speech bubble.
    bool onTop = false;
    // Drawn only when the window shows more than the screen: what fills the window around the game.
    bool aroundScreenOnly = false;
    // False when something else draws it, such as the UI drawing a screen-space effect.
    bool drawnInScene = true;

  private:
    void TraceSlot(int slot) const;
    MaterialList materials;
};

}  // namespace engine
