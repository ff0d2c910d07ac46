/*
 * Works out UI rectangles from anchors, pivot, size delta and anchored position, and writes the
 * resulting place into each object's Transform. Setters keep one order: AdoptSubtree() reads back
 * moves made directly on the Transforms, then the field changes, then Layout() places this
 * rectangle and those below it. The laidOut field links the two sides, since a local position that
 * differs from it was not written by layout. The remaining methods convert between local, world
 * and screen space for corners, bounds and hit tests.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

RectTransform& RectTransform::On(SceneObject& object) {
    if (RectTransform* rect = object.GetComponent<RectTransform>()) return *rect;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectIn(const Rect* parentRect) const {
    const Rect parent = parentRect ? *parentRect : Rect{};
    // Without a parent rectangle the span is zero and the size delta alone is the size. In a
    // parent 200 wide, anchors 0 and 1 with size delta -20 give a width of 180; with pivot 0.5 the
    // rectangle then starts at x = -90, because the pivot is the local origin.
    const Vector2 size = Vector2(parent.width, parent.height) * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Recurses up through the parents on every call and stops at the first parent object that has no
// rectangle.
Rect RectTransform::GetRect() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return RectIn(nullptr);
    const Rect parentRect = parent->GetRect();
    return RectIn(&parentRect);
}

Vector2 RectTransform::AnchorReferenceIn(const Rect* parentRect) const {
    if (!parentRect) return Vector2(0);
    // Measured from the parent's pivot, the origin of the space the child's local position is in.
    // A parent 200 wide with pivot 0.5 starts at -100; anchors 0 and 0.5 with an own pivot of 0.5
    // pick the fraction 0.25, so the reference is -100 + 50 = -50.
    return parentRect->Min() +
           Vector2(parentRect->width, parentRect->height) * (anchorMin + (anchorMax - anchorMin) * pivot);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return Vector2(0);
    const Rect parentRect = parent->GetRect();
    return AnchorReferenceIn(&parentRect);
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3 local = GetTransform().LocalPosition();
    const Vector2 localXY(local.x, local.y);
    // While the Transform is where layout left it, the stored value is returned as it was set,
    // free of rounding. Otherwise the value comes from the Transform: with the reference at -50, a
    // local x of -20 reads as 30.
    return localXY == laidOut ? anchoredPosition : localXY - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    AdoptSubtree();
    anchoredPosition = value;
    Layout();
}

Vector3 RectTransform::AnchoredPosition3D() const {
    return Vector3(AnchoredPosition(), GetTransform().LocalPosition().z);
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    Transform& transform = GetTransform();
    const Vector3 local = transform.LocalPosition();
    // Layout keeps whatever z the Transform holds, so z has to be written here; x and y follow
    // through SetAnchoredPosition().
    transform.SetLocalPosition({local.x, local.y, value.z});
    SetAnchoredPosition({value.x, value.y});
}

void RectTransform::SetAnchorMin(Vector2 value) {
    // Must run before the anchors change: a moved Transform is measured from the anchor reference,
    // and the new anchors would give another offset for the same place.
    AdoptSubtree();
    if (value != anchorMin) ++shapeVersion;
    anchorMin = value;
    Layout();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    AdoptSubtree();
    if (value != anchorMax) ++shapeVersion;
    anchorMax = value;
    Layout();
}

void RectTransform::SetPivot(Vector2 value) {
    AdoptSubtree();
    if (value != pivot) ++shapeVersion;
    pivot = value;
    Layout();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    AdoptSubtree();
    Resize(value);
    Layout();
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (Vector2(1) - pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    AdoptSubtree();
    const Vector2 change = value - OffsetMin();
    Resize(sizeDelta - change);
    // The upper-right corner stays put. With size 100, pivot 0.25 and a change of 20, the size
    // becomes 80 and the position moves by 15, so OffsetMax goes from p + 75 to p + 15 + 60, the
    // same value. Adding to the stored position relies on AdoptSubtree() having just refreshed it.
    anchoredPosition += change * (Vector2(1) - pivot);
    Layout();
}

void RectTransform::SetOffsetMax(Vector2 value) {
    AdoptSubtree();
    const Vector2 change = value - OffsetMax();
    Resize(sizeDelta + change);
    // Here the lower-left corner stays put: with size 100, pivot 0.25 and a change of 20, the size
    // becomes 120, the position moves by 5, and OffsetMin remains p - 25.
    anchoredPosition += change * pivot;
    Layout();
}

// Changes the size without laying anything out, so callers follow it with Layout(). An equal size
// returns early and leaves neither a trace nor a version change.
void RectTransform::Resize(Vector2 value) {
    if (value == sizeDelta) return;
    sizeDelta = value;
    ++shapeVersion;
    if (Trace::Enabled() && !Owner().IsTemplate()) {
        const Rect rect = GetRect();
        Trace::Emit("ui", {{"obj", Owner().Name()}, {"size", {rect.width, rect.height}}});
    }
}

void RectTransform::AdoptSubtree() {
    // Only the stored position is updated. Rectangles do not depend on it, so adopting a parent
    // first does not disturb what its children read.
    anchoredPosition = AnchoredPosition();
    for (Transform* child : GetTransform().Children())
        if (RectTransform* rect = child->Owner().GetComponent<RectTransform>()) rect->AdoptSubtree();
}

void RectTransform::Layout(std::vector<Placed>* placed) {
    // Each parent's rectangle is worked out once on the way down, not again for every child.
    const RectTransform* parent = ParentRect();
    Rect parentRect;
    if (parent) parentRect = parent->GetRect();
    Place(parent ? &parentRect : nullptr, placed);
    // The rectangles below are placed in the one their object shows: this one, unless the object
    // holds another, earlier one or this one is gone.
    const RectTransform* shown = Owner().GetComponent<RectTransform>();
    if (shown == this) {
        const Rect own = RectIn(parent ? &parentRect : nullptr);
        LayoutChildren(&own, placed);
    } else if (shown) {
        const Rect own = shown->GetRect();
        LayoutChildren(&own, placed);
    } else {
        // With no rectangle left on this object, the children are placed from a reference of zero,
        // like rectangles that have none above them.
        LayoutChildren(nullptr, placed);
    }
}

// Overwrites the Transform's x and y from the stored position, so a direct move that was not
// adopted beforehand is lost here.
void RectTransform::Place(const Rect* parentRect, std::vector<Placed>* placed) {
    Transform& transform = GetTransform();
    const Vector2 reference = AnchorReferenceIn(parentRect);
    const Vector2 place = reference + anchoredPosition;
    transform.SetLocalPosition({place.x, place.y, transform.LocalPosition().z});
    laidOut = place;
    if (placed) placed->push_back({this, &transform, reference});
}

void RectTransform::LayoutChildren(const Rect* ownRect, std::vector<Placed>* placed) {
    for (Transform* child : GetTransform().Children()) {
        // Found on its object, so the one that object shows.
        RectTransform* rect = child->Owner().GetComponent<RectTransform>();
        // The descent ends at an object without a rectangle; rectangles deeper below it are not
        // placed by this pass.
        if (!rect) continue;
        rect->Place(ownRect, placed);
        const Rect own = rect->RectIn(ownRect);
        rect->LayoutChildren(&own, placed);
    }
}

void RectTransform::ForceUpdateRectTransforms() {
    AdoptSubtree();
    Layout();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    const Rect r = GetRect();
    auto corner = [&toWorld](float x, float y) { return Vector3(toWorld * glm::vec4(x, y, 0, 1)); };
    const Vector2 lo = r.Min();
    const Vector2 hi = r.Max();
    return {corner(lo.x, lo.y), corner(lo.x, hi.y), corner(hi.x, hi.y), corner(hi.x, lo.y)};
}

UiBounds RectTransform::RelativeBounds(const Transform& relativeTo, const RectTransform& target) {
    const glm::mat4 toLocal = glm::inverse(relativeTo.LocalToWorldMatrix());
    const std::array<Vector3, 4> corners = target.GetWorldCorners();
    // Starting from a real corner keeps the origin out of the box, which a zero-initialised one
    // would include. All four corners are needed because rotation can make a different one the
    // extreme on each axis.
    UiBounds bounds{Vector3(toLocal * glm::vec4(corners[0], 1)), Vector3(toLocal * glm::vec4(corners[0], 1))};
    for (const Vector3& corner : corners) {
        const Vector3 p(toLocal * glm::vec4(corner, 1));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

bool RectTransform::ScreenPointToLocalPoint(const glm::mat4& localToScreen, Vector2 screenPoint,
                                            Vector2& localPoint) {
    // A mapping that flattens the rectangle (zero scale) has no way back.
    if (std::abs(glm::determinant(localToScreen)) < 1e-12f) return false;
    // The screen point is a ray along +z through the screen; intersect it with the plane z = 0 of
    // the rectangle's local space.
    const glm::mat4 toLocal = glm::inverse(localToScreen);
    // A w of 1 makes this a point, which takes the translation; the 0 below makes a direction,
    // which ignores it.
    const glm::vec4 origin = toLocal * glm::vec4(screenPoint, 0, 1);
    const glm::vec4 direction = toLocal * glm::vec4(0, 0, 1, 0);
    // The tolerance grows with the ray's length, so a mapping with a tiny scale, whose inverse is
    // large, is still judged by angle.
    if (std::abs(direction.z) < 1e-6f * std::max(1.0f, glm::length(glm::vec3(direction)))) return false;
    // Solves origin.z + t * direction.z = 0: an origin.z of 6 and a direction.z of 2 give t = -3.
    const float t = -origin.z / direction.z;
    localPoint = {origin.x + t * direction.x, origin.y + t * direction.y};
    return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    return ScreenPointToLocalPoint(GetTransform().LocalToWorldMatrix(), screenPoint, localPoint);
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    // The order matters: a failed conversion leaves the local point unset, and the short circuit
    // keeps it from being read.
    return ScreenPointToLocalPoint(screenPoint, local) && GetRect().Contains(local);
}

}  // namespace engine
