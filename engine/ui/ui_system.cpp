/*
 * Turns the registered canvases into the draw list for a frame. Layout drops dead canvases, orders
 * the rest and fits them to the screen; Place then walks each hierarchy and collects the visible
 * graphics, and BuildFrame moves their meshes into screen space before the components' OnGui runs.
 * CollectUi starts that work only when the world's frame count differs from the last one built.
 */
#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void UiSystem::AddCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(canvases.begin(), canvases.end(), ref) == canvases.end()) canvases.push_back(ref);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases, Ref<Canvas>(&canvas));
}

void UiSystem::Layout() {
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    // The comparator dereferences both refs, so dead ones must be erased first. The instance id
    // breaks ties because std::sort is not stable: canvases with equal sortingOrder would
    // otherwise be free to swap places.
    std::sort(canvases.begin(), canvases.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (const Ref<Canvas>& canvas : canvases) canvas->FitScreen();
}

const std::vector<PlacedGraphic>& UiSystem::PlaceGraphics() {
    Layout();
    placed.clear();
    for (const Ref<Canvas>& canvas : canvases) Place(canvas->GetTransform(), glm::mat4(1), 1.0f);
    return placed;
}

void UiSystem::Place(const Transform& transform, const glm::mat4& group, float alpha) {
    const SceneObject& object = transform.Owner();
    if (!object.ActiveSelf()) return;
    // What this object and everything below it are seen through: the animated elements' scales.
    glm::mat4 below = group;
    if (const auto* element = object.GetComponent<AnimatedElement>(); element && element->Enabled()) {
        // Returning here hides the children too, not just this object's graphics.
        if (!element->IsOnScreen()) return;
        alpha *= element->Alpha();
        if (const float s = element->AnimationScale(); s != 1.0f) {
            const Vector3 pivot = transform.Position();
            // Scales about the element's own position: with s = 0.5 and the pivot at x = 100, a
            // point at x = 120 lands at 110. The pivot is in world units, so this goes to the left
            // of the local-to-world matrix.
            below = below * glm::translate(glm::mat4(1), pivot) * glm::scale(glm::mat4(1), {s, s, 1}) *
                    glm::translate(glm::mat4(1), -pivot);
        }
    }
    const glm::mat4 toScreen = below * transform.LocalToWorldMatrix();
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->IsAlive() && graphic->Enabled()) placed.push_back({graphic, toScreen, alpha});
    }
    for (const Transform* child : transform.Children()) Place(*child, below, alpha);
}

UiDrawItem& UiSystem::NextItem() {
    if (itemCount == items.size()) items.emplace_back();
    UiDrawItem& item = items[itemCount++];
    item.vertices.clear();
    item.indices.clear();
    return item;
}

void UiSystem::BuildFrame() {
    // Set before any work, so a BuildFrameIfStale reached from an OnGui below sees the frame as
    // current and does not start a second build.
    builtFrame = world.Clock().frameCount;
    itemCount = 0;
    for (const PlacedGraphic& p : PlaceGraphics()) {
        const VertexHelper& mesh = p.graphic->Mesh();
        if (mesh.CurrentIndexCount() == 0) continue;
        UiDrawItem& item = NextItem();
        item.texture = p.graphic->MainTexture();
        for (const UiVertex& v : mesh.Vertices()) {
            const glm::vec4 screen = p.localToScreen * glm::vec4(v.position, 0, 1);
            Color color = v.color;
            color.a *= p.alpha;
            item.vertices.push_back({{screen.x, screen.y}, v.uv, color});
        }
        item.indices.assign(mesh.Indices().begin(), mesh.Indices().end());
    }
    gui.BeginFrame();
    world.ForEachReady([this](Component& c) { world.Guard(c, "GUI", [&c] { c.OnGui(); }); });
}

void UiSystem::BuildFrameIfStale() {
    if (builtFrame != world.Clock().frameCount) BuildFrame();
}

void UiSystem::CollectUi(UiDrawList& out) {
    BuildFrameIfStale();
    // Entries past itemCount are left over from a frame with more graphics and must not be drawn.
    out.insert(out.end(), items.begin(), items.begin() + static_cast<std::ptrdiff_t>(itemCount));
    out.insert(out.end(), gui.draws.begin(), gui.draws.end());
}

}  // namespace engine
