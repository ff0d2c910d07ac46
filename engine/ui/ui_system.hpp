#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/render/ui_draw_source.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/immediate_gui.hpp"

namespace engine {

class Graphic;

// A graphic as this frame shows it: how its local units map to screen pixels (the scale of the
// animated elements above it included) and the opacity those elements leave it.
struct PlacedGraphic {
    Graphic* graphic;
    glm::mat4 localToScreen;
    float alpha;
};

// Lays out, places and draws a world's canvases. The draw list holds the canvases' graphics,
// canvas by canvas and in hierarchy order within each (a parent before its children, children in
// order), then what the immediate-mode GUI drew. It is built at most once a frame, when it is first
// asked for: by the renderer, or by reading the GUI's draws; components' OnGui runs then. A frame
// nobody draws (every headless one) builds nothing.
class UiSystem final : public WorldSystem, public UiDrawSource {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Ui;
    UiSystem() : world(World::Current()), gui(*this) {}

    static UiSystem& Of(World& world) { return world.GetOrAddSystem<UiSystem>(); }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Fits every canvas to the screen and lays out its rectangles.
    void Layout();
    // Every graphic that shows now, back to front, after a layout. The list is the system's own and
    // is remade by the next call.
    const std::vector<PlacedGraphic>& PlaceGraphics();

    ImmediateGui& Gui() { return gui; }

    void ReadInput(World&) override { Layout(); }
    void CollectUi(UiDrawList& out) override;

  private:
    friend class ImmediateGui;
    // Before the first frame there is nothing to build: what is drawn straight into the GUI stays.
    void BuildFrameIfStale();
    void BuildFrame();
    void Place(const Transform& transform, const glm::mat4& group, float alpha);
    UiDrawItem& NextItem();

    World& world;
    std::vector<Ref<Canvas>> canvases;
    std::vector<PlacedGraphic> placed;
    // Items are reused frame to frame so their vertex lists keep their room.
    std::vector<UiDrawItem> items;
    size_t itemCount = 0;
    ImmediateGui gui;
    uint64_t builtFrame = 0;
};

}  // namespace engine
