/*
 * Checks that the built-in shapes are usable meshes: well formed, centred on the origin, of the
 * expected size, with unit normals that agree with the winding of their triangles. One
 * parameterized test runs over a table of shapes, each with a function that builds it and the
 * extent it should have. Separate tests pin down which way the two flat shapes face, and that a
 * copied mesh is independent and that validation says what is wrong with a broken one.
 */
#include "engine/render/primitive_mesh.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "support/param_names.hpp"

using engine::Mesh;
using engine::PrimitiveMesh;
using engine::Vector3;

namespace {

struct Shape {
    const char* name;
    // A function rather than a mesh, so the shape is built while its test runs and not while the
    // table is set up.
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected extent of the bounds
    bool solid;    // closed and convex: normals point away from the centre
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, ConsistentWoundOutwardAndSized) {
    const Shape& s = GetParam();
    const auto mesh = s.make();
    // Validate returns a description of the problem, and an empty string when there is none.
    // Stopping here keeps the loops below from following bad indices.
    ASSERT_TRUE(mesh->Validate().empty()) << mesh->Validate();
    ASSERT_FALSE(mesh->triangles.empty());
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());

    const auto [lo, hi] = mesh->Bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis] - lo[axis], s.size[axis], 1e-3f) << "extent along axis " << axis;
        EXPECT_NEAR(hi[axis] + lo[axis], 0, 1e-3f) << "centred along axis " << axis;
    }
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
    int wrongWinding = 0, inwardNormals = 0;
    for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
        const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1], c = mesh->triangles[i + 2];
        // The cross product is left unnormalized because only its sign against the normals
        // matters. A triangle with no area gives zero and is counted as wrongly wound.
        const Vector3 face =
            glm::cross(mesh->vertices[b] - mesh->vertices[a], mesh->vertices[c] - mesh->vertices[a]);
        const Vector3 normal = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        if (glm::dot(face, normal) <= 0) ++wrongWinding;
        // The shape is centred on the origin, so the centroid is also the direction outwards from
        // its middle. That holds for closed convex shapes, and a flat one through the origin would
        // give about zero, hence the solid flag.
        const Vector3 centroid = (mesh->vertices[a] + mesh->vertices[b] + mesh->vertices[c]) / 3.0f;
        if (s.solid && glm::dot(normal, centroid) <= 0) ++inwardNormals;
    }
    EXPECT_EQ(wrongWinding, 0) << "front faces wind so (b - a) x (c - a) points out";
    EXPECT_EQ(inwardNormals, 0);
}

// The expected sizes show what the arguments mean: a radius of 0.5 is 1 across, and the capsule's
// height of 3 includes its round caps. The flat shapes have no extent along their normal.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(Shape{"Box",
                            [] {
                                return PrimitiveMesh::Box({1, 2, 3});
                            },
                            {1, 2, 3},
                            true},
                      Shape{"Sphere", [] { return PrimitiveMesh::Sphere(0.5f, 16, 12); }, {1, 1, 1}, true},
                      Shape{
                          "Capsule", [] { return PrimitiveMesh::Capsule(0.5f, 3, 16, 6); }, {1, 3, 1}, true},
                      Shape{"Cylinder", [] { return PrimitiveMesh::Cylinder(0.5f, 2, 16); }, {1, 2, 1}, true},
                      Shape{"Cone", [] { return PrimitiveMesh::Cone(0.5f, 1, 16); }, {1, 1, 1}, true},
                      Shape{"Plane",
                            [] {
                                return PrimitiveMesh::Plane({4, 6}, 3);
                            },
                            {4, 0, 6},
                            false},
                      Shape{"Quad",
                            [] {
                                return PrimitiveMesh::Quad({2, 1});
                            },
                            {2, 1, 0},
                            false}),
    testing_support::ByName());

TEST(PrimitiveMeshFacing, ThePlaneFacesUpAndTheQuadFacesTheViewer) {
    const auto plane = PrimitiveMesh::Plane(), quad = PrimitiveMesh::Quad();
    for (const Vector3& n : plane->normals) EXPECT_EQ(n, Vector3(0, 1, 0));
    // The viewer is on the -z side, looking along +z, so the quad's normal points back along -z.
    for (const Vector3& n : quad->normals) EXPECT_EQ(n, Vector3(0, 0, -1));
}

TEST(MeshCopy, ACopyIsANewMeshAndValidateNamesWhatIsWrong) {
    const auto box = PrimitiveMesh::Box();
    Mesh copy = *box;
    EXPECT_NE(copy.Id(), box->Id());
    EXPECT_EQ(copy.vertices, box->vertices);
    // One extra index breaks the grouping into triangles, and that is the problem reported first.
    copy.triangles.push_back(999);
    EXPECT_NE(copy.Validate().find("multiple of 3"), std::string::npos);
    // Two more indices complete the triangle (999, 1, 2), so the count is right again and the
    // index out of range is what remains to report.
    copy.triangles.insert(copy.triangles.end(), {1, 2});
    EXPECT_NE(copy.Validate().find("999"), std::string::npos);
    // A fresh copy of the box, without the damage done above. Bone weights on a mesh that has no
    // bind poses must be refused.
    Mesh skinned = *box;
    skinned.boneWeights.resize(skinned.vertices.size());
    EXPECT_NE(skinned.Validate().find("bind poses"), std::string::npos);
}

}  // namespace
