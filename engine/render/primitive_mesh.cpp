/*
 * Builds simple solids and flat sheets as indexed triangle meshes centred on the origin. Each
 * shape lays down vertices with normals and texture coordinates first, then connects them by
 * index, either as a grid of rows or as separate quads and fans. The shapes need not care about
 * winding: AddTriangle turns each triangle to agree with an outward direction taken from the
 * normals. Vertices are doubled wherever the normal or the texture coordinate has to jump, as at
 * box edges, cap rims and the seam round a sphere.
 */
#include "engine/render/primitive_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Grows the three lists together, so they stay equal in length, and returns the index that
// triangles use.
uint32_t AddVertex(Mesh& m, Vector3 position, Vector3 normal, Vector2 uv) {
    m.vertices.push_back(position);
    m.normals.push_back(normal);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds the triangle wound to face `outward`; degenerate ones (the poles of a sphere) are dropped.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // n is twice the area in length, so this drops triangles whose doubled area is under 1e-7. It
    // must come before the winding test, as a triangle without area has no side to face.
    if (glm::dot(n, n) < 1e-14f) return;
    // Swapping two corners reverses the winding and so turns the face round.
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
}

// The corners must go round the outline in order, as the quad is split along a to c. If two
// neighbouring corners coincide, one half is dropped and the other still fills the gap.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
    AddTriangle(m, a, b, c, outward);
    AddTriangle(m, a, c, d, outward);
}

// Stitches rows of `columns + 1` vertices starting at `first` into a surface whose outward side is
// given by the vertex normals.
void StitchGrid(Mesh& m, uint32_t first, int rows, int columns) {
    const uint32_t stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Example: with 3 columns the stride is 4, so from first = 0 the cell at row 0, column
            // 1 has a = 1, b = 2, d = 5 and e = 6.
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            const uint32_t b = a + 1, d = a + stride, e = d + 1;
            // The sum of the corner normals points out of the cell even on a curved surface. The
            // normals must therefore be in place before stitching.
            const Vector3 outward = m.normals[a] + m.normals[b] + m.normals[d] + m.normals[e];
            AddQuad(m, a, b, e, d, outward);
        }
    }
}

// A flat disc at height y facing `up` (+1) or down (-1).
void AddCap(Mesh& m, float radius, float y, float up, int segments) {
    const Vector3 normal{0, up, 0};
    // The cap has its own vertices, not those of the side wall, so it shades flat and meets the
    // wall in a hard edge.
    const uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // The rim's last vertex repeats the first, so the fan below can use s + 1 without wrapping.
    // The segment count is a divisor here; callers raise it to at least 3 beforehand.
    for (int s = 0; s <= segments; ++s) {
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float x = std::cos(phi), z = std::sin(phi);
        AddVertex(m, {x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
        AddTriangle(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1,
                    normal);
}

std::shared_ptr<Mesh> Named(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

}  // namespace

// Four vertices for each of the six faces, 24 in all, so every face has its own flat normal and
// the full texture.
std::shared_ptr<Mesh> PrimitiveMesh::Box(Vector3 size) {
    auto m = Named("Box");
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            const Vector3 n = axes[axis] * sign;
            const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            // Products are per component, so each axis takes its own half size. For size (2, 1, 1)
            // the +x face is centred at (1, 0, 0) and reaches 0.5 each way in y and z.
            const Vector3 centre = n * h;
            const Vector3 du = u * h, dv = v * h;
            const uint32_t a = AddVertex(*m, centre - du - dv, n, {0, 0});
            const uint32_t b = AddVertex(*m, centre + du - dv, n, {1, 0});
            const uint32_t c = AddVertex(*m, centre + du + dv, n, {1, 1});
            const uint32_t d = AddVertex(*m, centre - du + dv, n, {0, 1});
            AddQuad(*m, a, b, c, d, n);
        }
    }
    return m;
}

// Rows run from the bottom pole to the top one, each with segments + 1 vertices: the last sits
// where the first does but has u = 1 instead of 0, so the texture does not run backwards across
// the seam. Two rings are the least that give an equator between the poles.
std::shared_ptr<Mesh> PrimitiveMesh::Sphere(float radius, int segments, int rings) {
    auto m = Named("Sphere");
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        const float theta = glm::pi<float>() * (static_cast<float>(r) / static_cast<float>(rings) - 0.5f);
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::cos(theta) * std::cos(phi), std::sin(theta),
                            std::cos(theta) * std::sin(phi)};
            AddVertex(*m, n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // At the poles a whole row shares one point, so each cell there keeps just one of its two
    // triangles.
    StitchGrid(*m, 0, rings + 1, segments);
    return m;
}

std::shared_ptr<Mesh> PrimitiveMesh::Capsule(float radius, float height, int segments, int rings) {
    auto m = Named("Capsule");
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Half the length of the straight part, as `height` includes both round ends: height 2 and
    // radius 0.5 give 0.5. A height below the diameter gives 0, and the shape becomes a sphere of
    // that radius.
    const float shaft = std::max(height - 2 * radius, 0.0f) * 0.5f;
    // Two hemispheres, each with its own equator row; the rows between them form the shaft.
    int rows = 0;
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= rings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(rings);
            // The first half climbs from -90 degrees to 0, the second from 0 to 90, so rows go up
            // without a break and one StitchGrid call covers everything. With no shaft the two
            // equators coincide and the cells between them are dropped.
            const float theta = glm::half_pi<float>() * (half == 0 ? t - 1 : t);
            const float offset = half == 0 ? -shaft : shaft;
            for (int s = 0; s <= segments; ++s) {
                const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                const Vector3 n{std::cos(theta) * std::cos(phi), std::sin(theta),
                                std::cos(theta) * std::sin(phi)};
                const Vector3 p = n * radius + Vector3(0, offset, 0);
                AddVertex(*m, p, n,
                          {static_cast<float>(s) / static_cast<float>(segments),
                           height > 0 ? p.y / height + 0.5f : 0.5f});
            }
            ++rows;
        }
    }
    StitchGrid(*m, 0, rows, segments);
    return m;
}

std::shared_ptr<Mesh> PrimitiveMesh::Cylinder(float radius, float height, int segments) {
    auto m = Named("Cylinder");
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side wall alone: two rows with level normals, while the caps add rims of their own.
    for (int row = 0; row < 2; ++row) {
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::cos(phi), 0, std::sin(phi)};
            AddVertex(*m, n * radius + Vector3(0, row == 0 ? -h : h, 0), n,
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)});
        }
    }
    StitchGrid(*m, 0, 2, segments);
    AddCap(*m, radius, -h, -1, segments);
    AddCap(*m, radius, h, 1, segments);
    return m;
}

std::shared_ptr<Mesh> PrimitiveMesh::Cone(float radius, float height, int segments) {
    auto m = Named("Cone");
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The tip is one vertex per segment so each side keeps its own slanted normal.
    for (int row = 0; row < 2; ++row) {
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            // Square to the slope: the side runs along (-radius cos, height, -radius sin), and its
            // dot product with this is zero. With radius and height both 1 the normal leans up by
            // 45 degrees.
            const Vector3 n = glm::normalize(Vector3(height * std::cos(phi), radius, height * std::sin(phi)));
            const Vector3 p =
                row == 0 ? Vector3(std::cos(phi) * radius, -h, std::sin(phi) * radius) : Vector3(0, h, 0);
            AddVertex(*m, p, n,
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(row)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    // One triangle a segment, from two base vertices to the tip vertex above the first. A grid's
    // second triangle would have both upper corners at the tip and no area.
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        AddTriangle(*m, s, s + 1, stride + s, m->normals[s] + m->normals[s + 1]);
    AddCap(*m, radius, -h, -1, segments);
    return m;
}

std::shared_ptr<Mesh> PrimitiveMesh::Plane(Vector2 size, int subdivisions) {
    auto m = Named("Plane");
    subdivisions = std::max(subdivisions, 1);
    const Vector3 up{0, 1, 0};
    for (int r = 0; r <= subdivisions; ++r) {
        for (int c = 0; c <= subdivisions; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(r) / static_cast<float>(subdivisions);
            // size.y runs along z. One subdivision gives 4 vertices and 2 triangles.
            AddVertex(*m, {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y}, up, {u, v});
        }
    }
    StitchGrid(*m, 0, subdivisions + 1, subdivisions);
    return m;
}

std::shared_ptr<Mesh> PrimitiveMesh::Quad(Vector2 size) {
    auto m = Named("Quad");
    const Vector3 towardsViewer{0, 0, -1};
    const Vector2 h = size * 0.5f;
    const uint32_t a = AddVertex(*m, {-h.x, -h.y, 0}, towardsViewer, {0, 0});
    const uint32_t b = AddVertex(*m, {h.x, -h.y, 0}, towardsViewer, {1, 0});
    const uint32_t c = AddVertex(*m, {h.x, h.y, 0}, towardsViewer, {1, 1});
    const uint32_t d = AddVertex(*m, {-h.x, h.y, 0}, towardsViewer, {0, 1});
    // The corners as listed wind towards +z, so AddTriangle swaps them and stores a, c, b and a,
    // d, c to face -z.
    AddQuad(*m, a, b, c, d, towardsViewer);
    return m;
}

}  // namespace engine
