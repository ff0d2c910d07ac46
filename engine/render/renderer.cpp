/*
 * Changes a renderer's material slots and, while tracing is on, reports the changes. Both setters
 * store the new material before they trace, because TraceSlot reads the name back from the stored
 * list.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

void Renderer::SetMaterials(MaterialList list) {
    const size_t slots = std::max(list.size(), materials.size());
    std::vector<int> changed;
    for (size_t i = 0; i < slots; ++i) {
        const Material* before = i < materials.size() ? materials[i].get() : nullptr;
        const Material* after = i < list.size() ? list[i].get() : nullptr;
        // A slot that exists in only one of the lists counts as changed even if its material is
        // null, so growing and shrinking show up too.
        if (before != after || i >= materials.size() || i >= list.size())
            changed.push_back(static_cast<int>(i));
    }
    materials = std::move(list);
    if (!Trace::Enabled()) return;
    for (int slot : changed) TraceSlot(slot);
}

const std::shared_ptr<Material>& Renderer::GetMaterial() const {
    // A lasting null, so that an empty list can still return a reference.
    static const std::shared_ptr<Material> none;
    return materials.empty() ? none : materials.front();
}

void Renderer::SetMaterial(int slot, std::shared_ptr<Material> material) {
    if (slot < 0) throw std::out_of_range("material slot " + std::to_string(slot) + " is negative");
    const auto index = static_cast<size_t>(slot);
    const bool grows = index >= materials.size();
    if (grows) materials.resize(index + 1);
    // A freshly grown slot is already null; without the `grows` test, setting it to null would
    // pass as no change and go untraced.
    if (!grows && materials[index] == material) return;
    materials[index] = std::move(material);
    if (Trace::Enabled()) TraceSlot(slot);
}

void Renderer::TraceSlot(int slot) const {
    if (Owner().IsTemplate()) return;  // templates are authoring, not play
    const size_t index = static_cast<size_t>(slot);
    nlohmann::json material = nullptr;
    if (index < materials.size() && materials[index]) material = materials[index]->name;
    Trace::Emit("material", {{"obj", Owner().Name()}, {"slot", slot}, {"material", material}});
}

}  // namespace engine
