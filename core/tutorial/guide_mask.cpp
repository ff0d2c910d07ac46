/*
 * Play lays _targetArea over the target, RefreshView turns that area into hole corners in the
 * mask's own space, and OnPopulateMesh draws the mask around them. The touch test reads the same
 * area directly. RefreshView runs again each late frame and asks for a new mesh when a corner has
 * moved.
 */
#include "core/tutorial/guide_mask.hpp"

#include "engine/scene/scene_object.hpp"

namespace Tallfern::Core::Runtime::Tutorial {

using engine::RectTransform;
using engine::Vector2;

void GuideMask::Init() {
    camera = engine::Ref<engine::Camera>(engine::Camera::Main());
    Self = engine::Ref<GuideMask>(this);
}

void GuideMask::Play(RectTransform* target) {
    Owner().SetActive(true);
    if (!target) {
        // With no target, the next RefreshView shrinks the hole to a point at (0, 0), so the bands
        // cover the whole mask.
        _target.Reset();
        _targetArea->SetAnchoredPosition({1000, 1000});  // off the screen: nothing passes through
        return;
    }
    RectTransform& area = *_targetArea;
    area.SetAnchorMax(target->AnchorMax());
    area.SetAnchorMin(target->AnchorMin());
    area.SetAnchoredPosition(target->AnchoredPosition());
    area.SetAnchoredPosition3D(target->AnchoredPosition3D());
    area.SetOffsetMax(target->OffsetMax());
    area.SetOffsetMin(target->OffsetMin());
    area.SetPivot(target->Pivot());
    const engine::Vector3 targetPosition = target->GetTransform().Position();
    // The area may have a different parent from the target, where equal anchored values land
    // elsewhere; the world position lines the two up, flattened to z = 0.
    area.GetTransform().SetPosition({targetPosition.x, targetPosition.y, 0});
    area.SetSizeDelta(target->SizeDelta());
    target->ForceUpdateRectTransforms();
    area.ForceUpdateRectTransforms();
    _target = _targetArea;
    RefreshView();
}

void GuideMask::Close() {
    Owner().SetActive(false);
}

bool GuideMask::IsRaycastLocationValid(Vector2 sp, const engine::Camera*) const {
    // False inside the area makes the mask ignore the touch, leaving it to whatever lies beneath.
    return !_targetArea->ContainsScreenPoint(sp);
}

void GuideMask::RefreshView() {
    Vector2 min{0};
    Vector2 max{0};
    if (_target && _target->Owner().ActiveSelf()) {
        const engine::UiBounds bounds = RectTransform::RelativeBounds(GetTransform(), *_target);
        min = {bounds.min.x, bounds.min.y};
        max = {bounds.max.x, bounds.max.y};
    }
    if (engine::math::Approximately(min, _targetMin) && engine::math::Approximately(max, _targetMax)) return;
    _targetMin = min;
    _targetMax = max;
    SetAllDirty();
}

void GuideMask::OnPopulateMesh(engine::VertexHelper& toFill) {
    const engine::Rect rect = GetRectTransform().GetRect();
    const float w = rect.width * 0.5f;
    const float h = rect.height * 0.5f;
    const engine::Color color = GetColor();
    toFill.Clear();
    // Vertices 0, 3, 5, 7 are the outer corners and 1, 2, 4, 6 the hole's, both anticlockwise from
    // bottom left. A 200 by 100 mask spans -100 to 100 and -50 to 50, hence the centred pivot.
    for (const Vector2 p : {Vector2(-w, -h), _targetMin, Vector2(_targetMax.x, _targetMin.y), Vector2(w, -h),
                            _targetMax, Vector2(w, h), Vector2(_targetMin.x, _targetMax.y), Vector2(-w, h)})
        toFill.AddVert(p, color, {0, 0});
    // The bands below, right of, above and left of the hole.
    toFill.AddTriangle(0, 1, 2);
    toFill.AddTriangle(2, 3, 0);
    toFill.AddTriangle(3, 2, 4);
    toFill.AddTriangle(4, 5, 3);
    toFill.AddTriangle(6, 7, 5);
    toFill.AddTriangle(5, 4, 6);
    toFill.AddTriangle(7, 6, 1);
    toFill.AddTriangle(1, 0, 7);
}

}  // namespace Tallfern::Core::Runtime::Tutorial
