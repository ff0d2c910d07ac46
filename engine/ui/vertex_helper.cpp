/*
 * Appends a triangle only after all three indices pass the check, so a refused one leaves the
 * index list in whole triples.
 */
#include "engine/ui/vertex_helper.hpp"

#include <stdexcept>

namespace engine {

void VertexHelper::AddTriangle(int a, int b, int c) {
    const int count = CurrentVertCount();
    for (int i : {a, b, c})
        if (i < 0 || i >= count) throw std::out_of_range("triangle index names no vertex of the mesh");
    indices.push_back(static_cast<uint32_t>(a));
    indices.push_back(static_cast<uint32_t>(b));
    indices.push_back(static_cast<uint32_t>(c));
}

}  // namespace engine
