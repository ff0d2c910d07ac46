#include "engine/render/contact_shadow.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/render_frame.hpp"
#include "screen_size.hpp"
#include "support/engine_fixture.hpp"

using engine::ContactShadow;
using engine::RenderFrame;
using engine::Vector3;

namespace {

class ContactShadowTest : public testing_support::EngineFixture {
  protected:
    ContactShadowTest() {
        engine::SceneObject& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 4, -10});
        shadow = &World().CreateObject("shadow").AddComponent<ContactShadow>();
        shadow->floorHeight = 0.5f;
        shadow->fadeHeight = 2;
        shadow->opacity = 0.8f;
        // A bone turned over, its caster point half a metre along its local y.
        bone = &World().CreateObject("bone").GetTransform();
        bone->SetEulerAngles({0, 0, 180});
        shadow->casters.push_back({bone, {0, 0.5f, 0}, 0.4f});
    }
    // The blob's quad as the frame has it: centre and half-size from its four corners.
    void Quad(Vector3& centre, float& half) const {
        ASSERT_EQ(frame.batches.size(), 1u);
        ASSERT_EQ(frame.vertices.size(), 4u);
        centre = Vector3(0);
        for (const RenderFrame::Vertex& v : frame.vertices) centre += v.position * 0.25f;
        half = std::abs(frame.vertices[2].position.x - frame.vertices[0].position.x) * 0.5f;
        for (const RenderFrame::Vertex& v : frame.vertices) EXPECT_FLOAT_EQ(v.position.y, centre.y) << "flat";
    }
    render_test::ScreenSize screen{540, 960};
    ContactShadow* shadow = nullptr;
    engine::Transform* bone = nullptr;
    RenderFrame frame;
};

TEST_F(ContactShadowTest, ABlobLiesOnTheFloorUnderItsPointAndFollowsIt) {
    for (const Vector3 at : {Vector3(1, 1.0f, 2), Vector3(-2, 1.5f, -1)}) {
        bone->SetPosition(at);
        frame.Collect(World());
        Vector3 centre;
        float half = 0;
        Quad(centre, half);
        const Vector3 point = at - Vector3(0, 0.5f, 0);  // the offset, turned over with the bone
        EXPECT_NEAR(centre.x, point.x, 1e-5f);
        EXPECT_NEAR(centre.z, point.z, 1e-5f);
        EXPECT_GT(centre.y, shadow->floorHeight) << "just above the floor, so it is not hidden in it";
        EXPECT_LT(centre.y, shadow->floorHeight + 0.05f);
        EXPECT_EQ(frame.batches[0].look.blend, engine::BlendMode::Transparent);
        EXPECT_EQ(frame.batches[0].look.texture, &RenderFrame::ShadowTexture());
    }
}

// Cast along a slanting light, a blob lands where the light's ray through its point meets the floor;
// a direction that does not point down casts straight down.
TEST_F(ContactShadowTest, ABlobIsCastAlongItsDirection) {
    struct Case {
        Vector3 direction;
        Vector3 expected;  // the blob's centre on the floor, x and z
    };
    bone->SetPosition({1, 1.5f, 2});  // its point 0.5 above the floor at (1, 1, 2)
    for (const Case c : {Case{{1, -1, 0}, {1.5f, 0, 2}}, Case{{0, -2, -1}, {1, 0, 1.75f}},
                         Case{{0, 1, 0}, {1, 0, 2}}, Case{{0, 0, 0}, {1, 0, 2}}}) {
        shadow->direction = c.direction;
        frame.Collect(World());
        Vector3 centre;
        float half = 0;
        Quad(centre, half);
        EXPECT_NEAR(centre.x, c.expected.x, 1e-5f) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
        EXPECT_NEAR(centre.z, c.expected.z, 1e-5f) << c.direction.x << "," << c.direction.y << "," << c.direction.z;
    }
}

// Touching the floor it is small and dark; higher up it is wider and fainter; from the fade height
// up, and for a caster that is gone or inactive, there is none.
TEST_F(ContactShadowTest, ABlobWidensAndFadesAsItsPointRises) {
    struct Case {
        float pointHeight;
        bool drawn;
    };
    float lastHalf = 0, lastAlpha = 2;
    for (const Case c : {Case{0.5f, true}, Case{1.0f, true}, Case{2.0f, true}, Case{2.6f, false}}) {
        bone->SetPosition({0, c.pointHeight + 0.5f, 0});
        frame.Collect(World());
        if (!c.drawn) {
            EXPECT_TRUE(frame.batches.empty()) << c.pointHeight;
            continue;
        }
        Vector3 centre;
        float half = 0;
        Quad(centre, half);
        const float alpha = frame.vertices[0].color.a;
        EXPECT_EQ(frame.vertices[0].color.r, 0) << "dark";
        EXPECT_GT(half, lastHalf) << c.pointHeight;
        EXPECT_LT(alpha, lastAlpha) << c.pointHeight;
        if (c.pointHeight == shadow->floorHeight) {
            EXPECT_FLOAT_EQ(half, 0.4f);
            EXPECT_FLOAT_EQ(alpha, 0.8f);
        }
        lastHalf = half;
        lastAlpha = alpha;
    }
    bone->SetPosition({0, 1, 0});
    bone->Owner().SetActive(false);
    frame.Collect(World());
    EXPECT_TRUE(frame.batches.empty()) << "inactive";
    bone->Owner().SetActive(true);
    World().Destroy(bone->Owner());
    RunFrames(1);
    frame.Collect(World());
    EXPECT_TRUE(frame.batches.empty()) << "destroyed";
}

}  // namespace
