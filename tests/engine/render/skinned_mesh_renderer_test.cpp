/*
 * Checks that a skinned mesh follows its bones, both when it is posed on the CPU and when its
 * matrices are handed to a render frame. The fixture builds a small arm and captures its bind
 * pose; the tests then move, turn or destroy bones and compare the posed vertices with places
 * worked out by hand or from the bone's transform.
 */
#include "engine/render/skinned_mesh_renderer.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_frame.hpp"
#include "support/engine_fixture.hpp"

using engine::Vector3;

namespace {

// An arm of two bones: the upper bone at the origin and the forearm one unit up, with a vertex
// on each and one shared half and half at the elbow.
class SkinnedMeshTest : public testing_support::EngineFixture {
  protected:
    SkinnedMeshTest() {
        engine::SceneObject& body = World().CreateObject("arm");
        upper = &World().CreateObject("upper", &body.GetTransform()).GetTransform();
        fore = &World().CreateObject("fore", upper).GetTransform();
        fore->SetLocalPosition({0, 1, 0});
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{0, 0.5f, 0}, {0, 1, 0}, {0, 1.5f, 0}};
        mesh->normals = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
        mesh->triangles = {0, 1, 2};
        // Each entry pairs four bone indices with four weights. The middle vertex takes half from
        // bone 0 and half from bone 1; unused places have weight 0.
        mesh->boneWeights = {
            {{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}}, {{1, 0, 0, 0}, {1, 0, 0, 0}}};
        skin = &body.AddComponent<engine::SkinnedMeshRenderer>();
        skin->mesh = mesh;
        skin->bones = {upper, fore};
        // This has to come after the bones are placed and listed, since their present pose becomes
        // the rest pose that later movement is measured against.
        skin->CaptureBindPoses();
    }
    engine::Mesh Baked() const {
        engine::Mesh out;
        skin->PoseMesh(out);
        return out;
    }
    engine::Transform* upper = nullptr;
    engine::Transform* fore = nullptr;
    engine::SkinnedMeshRenderer* skin = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(SkinnedMeshTest, AtTheBindPoseTheMeshIsUnchanged) {
    const engine::Mesh m = Baked();
    for (size_t i = 0; i < m.vertices.size(); ++i) ExpectNear(m.vertices[i], skin->mesh->vertices[i], "rest");
    EXPECT_NE(m.Id(), skin->mesh->Id());
    EXPECT_TRUE(m.boneWeights.empty()) << "a baked mesh is a plain mesh";
}

TEST_F(SkinnedMeshTest, VerticesFollowAMovedAndTurnedBone) {
    fore->SetLocalPosition({1, 1, 0});
    engine::Mesh m = Baked();
    ExpectNear(m.vertices[0], {0, 0.5f, 0}, "the upper bone did not move");
    // Half of no movement plus half of 1 unit along x gives 0.5.
    ExpectNear(m.vertices[1], {0.5f, 1, 0}, "the elbow goes half way");
    ExpectNear(m.vertices[2], {1, 1.5f, 0}, "the forearm's vertex goes all the way");

    fore->SetLocalPosition({0, 1, 0});
    // Turning the forearm 90 degrees about z points its up axis along -x, so its vertex goes from
    // (0, 1.5, 0) to (-0.5, 1, 0).
    fore->SetLocalEulerAngles({0, 0, 90});
    m = Baked();
    // The forearm vertex keeps its place relative to its bone: half a unit along the bone's up.
    ExpectNear(m.vertices[2], fore->TransformPoint({0, 0.5f, 0}), "turned with the bone");
    ExpectNear(m.normals[2], engine::math::Normalize(fore->TransformDirection({1, 0, 0})),
               "normal turned too");

    // The forearm is a child of this bone, so both bones move 3 units along z.
    upper->Owner().GetTransform().SetLocalPosition({0, 0, 3});
    m = Baked();
    ExpectNear(m.vertices[0], {0, 0.5f, 3}, "a moved parent carries every bone");
}

TEST_F(SkinnedMeshTest, ADestroyedBoneLeavesItsVerticesAtTheRenderer) {
    // The bone is moved first so that a vertex still following its last pose would end up at x 5
    // and fail the check.
    fore->SetLocalPosition({5, 1, 0});
    World().DestroyNow(fore->Owner());
    const engine::Mesh m = Baked();
    ExpectNear(m.vertices[2], {0, 1.5f, 0}, "back at its bind place");
}

TEST_F(SkinnedMeshTest, TheFrameCarriesTheSkinMatricesForTheGpu) {
    engine::SceneObject& cam = World().CreateObject("cam");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 1, -5});
    fore->SetLocalEulerAngles({0, 0, 45});
    engine::RenderFrame frame;
    frame.Collect(World());
    ASSERT_EQ(frame.meshes.size(), 1u);
    const auto& item = frame.meshes[0];
    ASSERT_EQ(item.boneCount, 2u);
    std::vector<glm::mat4> expected;
    skin->ComputeSkinMatrices(expected);
    // Bones keep the order of the renderer's list within the shared matrix array, so offset plus 1
    // is the forearm.
    EXPECT_EQ(frame.boneMatrices[item.boneOffset + 1], expected[1]);
    // The skin matrices already carry vertices into the world; any other model matrix would move
    // them a second time.
    EXPECT_EQ(item.model, glm::mat4(1)) << "skinned vertices come out in world space";
}

}  // namespace
