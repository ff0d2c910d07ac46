/*
 * Checks how a camera maps between world, viewport and screen points, how its matrices and rays
 * agree with that mapping, and how the main camera is chosen. The fixture sets a screen of 540 by
 * 960 pixels, on which the expected numbers rest, and places cameras by position and Euler angles.
 * In these conversions x and y are pixels or fractions with the origin at the lower left, and z
 * carries the depth along the view axis. Most tests go there and back or compare two independent
 * routes to one result.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "screen_size.hpp"
#include "support/engine_fixture.hpp"

using engine::Camera;
using engine::Vector3;

namespace {

class CameraTest : public testing_support::EngineFixture {
  protected:
    // The tag is set by default, which makes the camera a candidate for Camera::Main. Passing
    // false gives one that Main must ignore.
    Camera& MakeCamera(const char* name, Vector3 position, Vector3 euler, bool tagged = true) {
        engine::SceneObject& o = World().CreateObject(name);
        if (tagged) o.SetTag(Camera::kMainCameraTag);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    render_test::ScreenSize screen{540, 960};
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsAtEveryDepth) {
    Camera& camera = MakeCamera("cam", {1, 2, -10}, {12, 25, 5});
    camera.fieldOfView = 50;
    const Vector3 forward = camera.GetTransform().Forward();
    // The points include the screen's corners, one outside it at (-40, 1200), and depths from 0.3
    // to 900. Points beyond the edge must come back unchanged, so the conversion may not clamp.
    const Vector3 points[] = {{0, 0, 1},    {540, 960, 1},    {270, 480, 10}, {10, 950, 0.3f},
                              {539, 1, 50}, {100, 700, 7.5f}, {-40, 1200, 3}, {270, 480, 900}};
    for (const Vector3& screen : points) {
        const Vector3 world = camera.ScreenToWorldPoint(screen);
        // The dot product gives the distance along the view direction. For a point near a corner
        // this is less than the straight distance to the camera.
        const float depth = glm::dot(world - camera.GetTransform().Position(), forward);
        // The tolerance grows with depth, as the float error does: 0.01 at depth 10, 0.9 at depth
        // 900.
        EXPECT_NEAR(depth, screen.z, 1e-3f * screen.z) << "depth is measured along the view axis";
        ExpectNear(camera.WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z), "round trip");
    }
}

TEST_F(CameraTest, WorldToScreenOfKnownPoints) {
    Camera& camera = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
    camera.fieldOfView = 90;  // tan(45) = 1: at depth d the view is 2d high and 2d * 540/960 wide
    const float aspect = 540.0f / 960.0f;
    // Half the view's height at depth d is d, so the last case, at depth 1, has y = (0.5 + 1) / 2
    // * 960 = 720, and its x of -540/960 is exactly the left edge.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 5}, {270, 480, 5}},           // on the axis: the centre
        {{0, 5, 5}, {270, 960, 5}},           // top edge
        {{0, -2, 2}, {270, 0, 2}},            // bottom edge
        {{5 * aspect, 0, 5}, {540, 480, 5}},  // right edge
        {{-aspect, 0.5f, 1}, {0, 720, 1}},    // left edge, three quarters up
    };
    for (const Case& c : cases)
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-3f, "known point");

    // A camera turned to look along +x sees +z on its left.
    Camera& turned = MakeCamera("turned", {0, 0, 0}, {0, 90, 0}, false);
    turned.fieldOfView = 90;
    ExpectNear(turned.WorldToScreenPoint({5, 0, 0}), {270, 480, 5}, 1e-3f, "turned centre");
    EXPECT_LT(turned.WorldToScreenPoint({5, 0, 1}).x, 270) << "left-handed: +z is to the left of +x";
}

// Viewport (0, 0) and (1, 1) are the corners of the camera's rectangle, not of the screen. The
// centre is therefore 270 + 135 = 405 across and 240 + 240 = 480 up, and the depth passes through
// unchanged.
TEST_F(CameraTest, ViewportPointsAreFractionsOfTheCameraRectangle) {
    Camera& camera = MakeCamera("cam", {0, 0, -5}, {0, 0, 0});
    camera.rect = {0.5f, 0.25f, 0.5f, 0.5f};  // the right half, middle band: 270 x 480 px at (270, 240)
    ExpectNear(camera.ScreenToViewportPoint({270, 240, 3}), {0, 0, 3}, 1e-5f, "lower left");
    ExpectNear(camera.ScreenToViewportPoint({540, 720, 3}), {1, 1, 3}, 1e-5f, "upper right");
    ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.5f, 2}), {405, 480, 2}, 1e-4f, "centre");
    EXPECT_FLOAT_EQ(camera.Aspect(), 270.0f / 480.0f);
    const Vector3 v{0.3f, 0.8f, 12};
    ExpectNear(camera.WorldToViewportPoint(camera.ViewportToWorldPoint(v)), v, 1e-4f, "viewport round trip");
}

TEST_F(CameraTest, MatricesProjectWhereWorldToScreenSays) {
    Camera& camera = MakeCamera("cam", {2, 3, -8}, {20, -15, 0});
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200;
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-2, 5, 10)}) {
        // Dividing by w gives coordinates from -1 to 1, which are mapped to pixels by (n + 1) / 2
        // times the screen size: 0 across becomes 270. Renderer and screen conversions must agree
        // on the result.
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        const Vector3 ndc = Vector3(clip) / clip.w;
        const Vector3 expected = camera.WorldToScreenPoint(world);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * 540, expected.x, 0.01f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * 960, expected.y, 0.01f);
        EXPECT_NEAR(clip.w, expected.z, 1e-3f) << "clip w is the depth along the view";
    }
    // Depth runs from -1 at the near plane to 1 at the far plane.
    for (const auto& [depth, ndcZ] : {std::pair{0.5f, -1.0f}, std::pair{200.0f, 1.0f}}) {
        // The point is taken off the axis on purpose to test a plane: depth must depend on the
        // distance along the view, not on the distance from the camera.
        const glm::vec4 clip =
            viewProjection * glm::vec4(camera.ViewportToWorldPoint({0.2f, 0.7f, depth}), 1);
        EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-4f);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    Camera& camera = MakeCamera("cam", {0, 1, -10}, {10, 5, 0});
    for (const Vector3 screen : {Vector3(270, 480, 0), Vector3(0, 0, 0), Vector3(500, 900, 0)}) {
        const engine::Ray ray = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // The ray starts where it crosses the near plane, not at the camera's position, so its
        // origin has the near plane's depth.
        const float originDepth =
            glm::dot(ray.origin - camera.GetTransform().Position(), camera.GetTransform().Forward());
        EXPECT_NEAR(originDepth, camera.nearClipPlane, 1e-4f);
        // A second point under the same pixel at depth 25 gives an independent line to compare the
        // ray with.
        const Vector3 far = camera.ScreenToWorldPoint({screen.x, screen.y, 25});
        const Vector3 toFar = far - ray.origin;
        // As the direction has length 1, the cross product's length is the distance of the far
        // point from the ray's line.
        EXPECT_NEAR(glm::length(glm::cross(toFar, ray.direction)), 0, 1e-3f)
            << "the ray passes through the point";
        // The cross product is also zero for a ray pointing backwards, so the sign is checked
        // separately.
        EXPECT_GT(glm::dot(toFar, ray.direction), 0) << "away from the camera";
    }
}

// A camera needs the tag, an enabled component and an active object to be chosen. With several
// candidates the one created first wins, and null means there is none.
TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    MakeCamera("untagged", {0, 0, 0}, {0, 0, 0}, false);
    EXPECT_EQ(Camera::Main(), nullptr) << "the tag decides, not the type";
    Camera& disabled = MakeCamera("disabled", {0, 0, 0}, {0, 0, 0});
    disabled.SetEnabled(false);
    Camera& hidden = MakeCamera("hidden", {0, 0, 0}, {0, 0, 0});
    hidden.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("first", {0, 0, 0}, {0, 0, 0});
    MakeCamera("second", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), &first);
    // This camera was created before "first", so it takes over as soon as its object is active
    // again: the choice follows the present state and is not kept from the earlier call.
    hidden.Owner().SetActive(true);
    EXPECT_EQ(Camera::Main(), &hidden) << "creation order among the eligible ones";
}

}  // namespace
