// What the camera frames on phone-shaped screens: wherever the boss lies, he is seen above the bar.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game_fixture.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/top_panel.hpp"

namespace {

using engine::Vector3;

class FramingTest : public game_test::GameFixture {
  protected:
    // The walls' and the floor's faces towards the room: what holds a body lying on the floor.
    struct Room {
        float left, right, front, back, floor;
    };
    Room InnerFaces() {
        auto box = [this](const char* name) {
            const engine::SceneObject* object = World().FindByName(name);
            EXPECT_NE(object, nullptr) << name;
            const Vector3 size = object->GetComponent<engine::BoxCollider>()->Size();
            return std::pair{object->GetTransform().Position(), size * 0.5f};
        };
        const auto [left, leftHalf] = box("WallLeft");
        const auto [right, rightHalf] = box("WallRight");
        const auto [front, frontHalf] = box("WallFront");
        const auto [back, backHalf] = box("WallBack");
        const auto [floor, floorHalf] = box("Floor");
        return {left.x + leftHalf.x, right.x - rightHalf.x, front.z + frontHalf.z, back.z - backHalf.z,
                floor.y + floorHalf.y};
    }
    // The top edge of the weapon bar, in screen pixels, for the current screen.
    float BarTop() {
        Ui().Owner().GetComponent<engine::Canvas>()->FitScreen();
        return engine::RectTransform::On(Ui().bottomPanel->Owner()).GetWorldCorners()[1].y;
    }
    // The bottom edge of the health bar's strip.
    float TopPanelBottom() {
        Ui().Owner().GetComponent<engine::Canvas>()->FitScreen();
        return engine::RectTransform::On(Ui().topPanel->Owner()).GetWorldCorners()[0].y;
    }
};

// A fallen boss lies anywhere between the walls: every corner of that space, up to a body's
// thickness above the floor, is in the picture and above the bar, on screens of several shapes.
TEST_F(FramingTest, ABossLyingAnywhereOnTheFloorIsSeenAboveTheBar) {
    StartAndLoad();
    const Room room = InnerFaces();
    constexpr float kLyingThickness = 0.6f;
    // Phones, and the screen a 960 x 540 and a 1920 x 1080 window show.
    const std::pair<int, int> screens[] = {{540, 960}, {1080, 1920}, {304, 540}, {608, 1080}};
    for (const auto& [w, h] : screens) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        const float barTop = BarTop();
        const engine::Camera& camera = *engine::Camera::Main(World());
        for (const float x : {room.left, room.right})
            for (const float z : {room.front, room.back})
                for (const float y : {room.floor, room.floor + kLyingThickness}) {
                    const Vector3 p = camera.WorldToScreenPoint({x, y, z});
                    const std::string where = std::to_string(w) + "x" + std::to_string(h) + " at (" +
                                              std::to_string(x) + ", " + std::to_string(y) + ", " +
                                              std::to_string(z) + ")";
                    EXPECT_GT(p.x, 0) << where;
                    EXPECT_LT(p.x, static_cast<float>(w)) << where;
                    EXPECT_GT(p.y, barTop) << where << ", the bar's top at " << barTop;
                    EXPECT_LT(p.y, static_cast<float>(h)) << where;
                }
    }
    engine::Screen::width = 540;
    engine::Screen::height = 960;
}

// Wherever the boss is, the taunt's whole panel is on the screen, between the weapon bar and the
// health bar.
TEST_F(FramingTest, TheBubbleStaysWhollyOnTheScreenAboveTheBar) {
    StartAndLoad();
    const float barTop = BarTop(), topPanelBottom = TopPanelBottom();
    engine::Transform& boss = scene.bossController->GetTransform();
    const engine::MeshRenderer& panel = *World().FindByName("bubblePanel")->GetComponent<engine::MeshRenderer>();
    struct Case {
        const char* where;
        Vector3 position, angles;
    } cases[] = {
        {"standing in the middle", {0, 0, 0}, {10, 180, 0}},
        {"standing by the left wall", {-3.0f, 0, 0}, {10, 180, 0}},
        {"standing by the right wall", {3.0f, 0, 0}, {10, 180, 0}},
        {"lying by the left wall, head first", {-1.5f, 0.3f, -1}, {0, 180, -90}},
        {"lying by the right wall, head first", {1.5f, 0.3f, -1}, {0, 180, 90}},
        {"thrown up under the ceiling", {0, 7, 1.5f}, {10, 180, 0}},
    };
    for (const Case& c : cases) {
        boss.SetPosition(c.position);
        boss.SetEulerAngles(c.angles);
        Frames(2);
        const engine::Camera& camera = *engine::Camera::Main(World());
        const auto [lo, hi] = panel.mesh->Bounds();
        const glm::mat4 model = panel.GetTransform().LocalToWorldMatrix();
        for (const float x : {lo.x, hi.x})
            for (const float y : {lo.y, hi.y}) {
                const Vector3 p = camera.WorldToScreenPoint(Vector3(model * glm::vec4(x, y, 0, 1)));
                EXPECT_GE(p.x, 0) << c.where;
                EXPECT_LE(p.x, 540) << c.where;
                EXPECT_GE(p.y, barTop) << c.where;
                EXPECT_LE(p.y, topPanelBottom) << c.where;
            }
    }
}

}  // namespace
