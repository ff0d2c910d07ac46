/*
 * Stores one mask per layer and keeps the table symmetric by writing each pair from both sides.
 * Layer numbers pass through Index, which throws before the array or a shift can go out of range.
 */
#include "engine/physics/collision_matrix.hpp"

#include <stdexcept>
#include <string>

namespace engine {
namespace {

size_t Index(int layer) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::out_of_range("physics layer " + std::to_string(layer) + " is outside 0-31");
    return static_cast<size_t>(layer);
}

}  // namespace

LayerMask LayerBit(int layer) {
    return LayerMask{1} << Index(layer);
}

CollisionMatrix::CollisionMatrix() {
    masks.fill(kAllLayers);
}

bool CollisionMatrix::Collide(int a, int b) const {
    return (Mask(a) & LayerBit(b)) != 0;
}

void CollisionMatrix::Set(int a, int b, bool collide) {
    // Both layers are checked before either mask changes, so a throw leaves the matrix as it was.
    const LayerMask bitA = LayerBit(a);
    const LayerMask bitB = LayerBit(b);
    if (collide) {
        masks[Index(a)] |= bitB;
        masks[Index(b)] |= bitA;
    } else {
        masks[Index(a)] &= ~bitB;
        masks[Index(b)] &= ~bitA;
    }
}

LayerMask CollisionMatrix::Mask(int layer) const {
    return masks[Index(layer)];
}

}  // namespace engine
