#include "engine/render/line_renderer.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

size_t Checked(int index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw std::out_of_range("line point " + std::to_string(index) + " of " + std::to_string(count));
    return static_cast<size_t>(index);
}

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return positions[Checked(index, positions.size())];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    positions[Checked(index, positions.size())] = position;
}

int LineRenderer::GetPositions(std::span<Vector3> out) const {
    const size_t n = std::min(out.size(), positions.size());
    std::copy_n(positions.begin(), n, out.begin());
    return PositionCount();
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    positions.assign(points.begin(), points.end());
}

}  // namespace engine
