#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class Canvas;
class SceneObject;
class Transform;

// An axis-aligned box given by its two extreme corners.
struct UiBounds {
    Vector3 min{0};
    Vector3 max{0};
};

// The rectangle of a UI element in its parent's rectangle, in canvas units. Anchors are fractions of
// the parent's rectangle; the pivot is a fraction of this rectangle; the anchored position is the
// pivot's offset from the anchors' reference point (the point between the anchors at the pivot's
// fractions); the size is the anchors' span plus the size delta. Offsets are the lower-left and
// upper-right corners' distances from their anchors.
//
// The object's Transform stays the one holder of the element's pose: layout writes its local x and y
// (the pivot's place in the parent's rectangle), while z, rotation and scale stay the Transform's
// own. When something moves the Transform directly (a world-position set, a tween, a re-parent that
// keeps the world pose), the anchored position is read back from where it was put. Under a Canvas,
// world space is screen pixels.
class RectTransform final : public Component {
  public:
    // The object's rectangle transform; one is added when it has none.
    static RectTransform& On(SceneObject& object);

    Vector2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    // Changing it keeps the anchored position, so the rectangle moves around the pivot.
    Vector2 Pivot() const { return pivot; }
    void SetPivot(Vector2 value);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The anchored position with the Transform's local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 value);

    // In local units, relative to the pivot.
    Rect GetRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Lays this rectangle and every rectangle below it out at once, so that world positions read
    // right after a change of a parent's size or of the screen are current.
    void ForceUpdateRectTransforms();

    // Where the screen point meets this rectangle's plane, in local units; false when the plane is
    // seen edge-on. Screen-space canvases need no camera.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The same through any mapping of local units to screen pixels.
    static bool ScreenPointToLocalPoint(const glm::mat4& localToScreen, Vector2 screenPoint,
                                        Vector2& localPoint);
    // The box around `target`'s rectangle in `relativeTo`'s local space.
    static UiBounds RelativeBounds(const Transform& relativeTo, const RectTransform& target);

    void OnCreate() override { ForceUpdateRectTransforms(); }

  private:
    friend class Canvas;

    // A rectangle as a layout left it, with the anchors' reference point it was placed from.
    struct Placed {
        RectTransform* rect;
        Transform* transform;
        Vector2 anchorReference;
    };

    // Bumped whenever a rectangle is made, copied or destroyed, or changes its anchors, pivot or
    // size: what a canvas laid out before may then sit elsewhere, though no Transform moved.
    struct ShapeWatch {
        ShapeWatch() { ++shapeVersion; }
        ShapeWatch(const ShapeWatch&) { ++shapeVersion; }
        ShapeWatch& operator=(const ShapeWatch&) = delete;
        ~ShapeWatch() { ++shapeVersion; }
    };
    static inline std::uint64_t shapeVersion = 0;

    RectTransform* ParentRect() const;
    // This rectangle in its parent's; `parentRect` is null when no rectangle is above.
    Rect RectIn(const Rect* parentRect) const;
    Vector2 AnchorReferenceIn(const Rect* parentRect) const;
    Vector2 AnchorReference() const;
    // Keeps the moves made through the Transforms of this rectangle and those below it, read against
    // the layout they were made in, before anything changes that layout.
    void AdoptSubtree();
    void Resize(Vector2 value);
    // Writes the Transform from the layout, then lays out the rectangles below; they must have
    // adopted their moves first. `placed`, when given, takes every rectangle laid out, in order.
    void Layout(std::vector<Placed>* placed = nullptr);
    // Writes the Transform's x and y for the parent's rectangle (null when none is above).
    void Place(const Rect* parentRect, std::vector<Placed>* placed);
    void LayoutChildren(const Rect* ownRect, std::vector<Placed>* placed);

    Vector2 anchorMin{0.5f};
    Vector2 anchorMax{0.5f};
    Vector2 pivot{0.5f};
    Vector2 anchoredPosition{0};
    Vector2 sizeDelta{100};
    Vector2 laidOut{0};  // the local x and y that layout last wrote
    ShapeWatch watch;
};

}  // namespace engine
