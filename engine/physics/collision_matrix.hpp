#pragma once

#include <array>
#include <cstdint>

namespace engine {

// One bit per physics layer (0-31); a scene object's layer is its physics layer.
using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// The bit of `layer`; throws std::out_of_range outside 0-31.
LayerMask LayerBit(int layer);

// Which pairs of layers collide. Symmetric; every pair collides until it is switched off.
class CollisionMatrix {
  public:
    CollisionMatrix();

    bool Collide(int a, int b) const;
    void Set(int a, int b, bool collide);
    // The layers that `layer` collides with.
    LayerMask Mask(int layer) const;

  private:
    std::array<LayerMask, kLayerCount> masks;
};

}  // namespace engine
