#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// A strip through two or more points, turned to face the camera, its width and colour running
// from the start values to the end values. Material slot 0, when set, gives texture, tint and
// blend; otherwise it is unlit and alpha blended.
class LineRenderer : public Renderer {
  public:
    int PositionCount() const { return static_cast<int>(positions.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    // Copies up to out.size() points into `out`; returns how many there are.
    int GetPositions(std::span<Vector3> out) const;
    void SetPositions(std::span<const Vector3> points);

    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool worldSpace = true;  // false: points are in the transform's local space

    // A picture for a strip's material: white, solid along the strip's middle and fading to its
    // edges, so a strip reads as a beam of light rather than a ribbon. Made once and shared.
    static const std::shared_ptr<Texture>& SoftEdgeTexture();

  private:
    std::vector<Vector3> positions;
};

}  // namespace engine
