#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A screen-space canvas, drawn over the 3D scene. It sits on a root object: its rectangle covers
// the screen in canvas units, and one scale factor maps canvas units to pixels, so world space
// under it is screen pixels.
//
// The scale factor compares the screen with the reference resolution. matchWidthOrHeight 0 takes
// the width's ratio, 1 the height's, and values between blend the two logarithmically (a screen
// twice as wide and half as tall gives 1 at 0.5). The default matches the width: on portrait phones
// the width is the tight side, so the authored width always fits and the canvas grows or shrinks
// in height with the screen's aspect.
class Canvas final : public Component {
  public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    // Canvases draw in this order, lowest first; ties in creation order.
    int sortingOrder = 0;

    // Pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The screen in pixels.
    Rect PixelRect() const;
    // Sizes and places the canvas's rectangle for the current screen and lays out what is below.
    // The UI does this every frame; call it after changing the screen to read positions at once.
    void FitScreen();

    void OnCreate() override { FitScreen(); }
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    // What the last full layout placed. While no rectangle was made, destroyed or reshaped, no
    // transform joined or left the canvas's tree and the screen and scale are the same, laying out
    // again would only take in the moves made through the Transforms, each on its own: nothing else
    // would change.
    struct LastLayout {
        LastLayout() = default;
        // A copied canvas lays itself out afresh.
        LastLayout(const LastLayout&) {}
        LastLayout& operator=(const LastLayout&) = delete;

        bool valid = false;
        std::uint64_t shapeVersion = 0;
        std::uint64_t treeVersion = 0;
        std::vector<RectTransform::Placed> rects;  // the canvas's own first
    };

    // False when the canvas must be laid out afresh; otherwise takes in the moves made since.
    bool FollowLastLayout(Vector2 screen, float scale);
    void AdoptMoves();

    LastLayout last;
};

}  // namespace engine
