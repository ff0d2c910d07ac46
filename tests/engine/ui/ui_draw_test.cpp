/*
 * Checks the list of draw items that a frame of UI produces, from the order of canvases and
 * graphics down to vertex positions, texture coordinates and colours. Most tests build images on
 * the fixture's canvas, run one frame and read the collected list; the shadow test reads a
 * graphic's own mesh instead. Components defined here add immediate-mode drawing and a mesh step
 * that fails. Draw items hold screen pixels with y growing upwards, while a graphic's mesh is in
 * units around its pivot.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/ui/shadow.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

using engine::Color;
using engine::Image;
using engine::UiDrawList;
using engine::Vector2;

namespace {

// Draws a marker texture through the GUI and leaves its tint changed behind it.
class GuiMarker : public engine::Component {
  public:
    // Belongs to this marker alone, so a draw item can be recognised by its texture.
    std::shared_ptr<engine::Texture> texture = std::make_shared<engine::Texture>();
    std::vector<Color> tintsSeen;
    void OnGui() override {
        engine::ImmediateGui& gui = engine::ImmediateGui::Current();
        // Read before the tint is set, so each entry shows what the GUI pass started with and not
        // what this marker did to it.
        tintsSeen.push_back(gui.TintColor());
        gui.SetTintColor({1, 0, 0, 1});
        gui.DrawTexture({10, 20, 30, 40}, texture);
    }
};

// A graphic whose mesh step goes wrong half way.
class BrokenGraphic : public engine::Graphic {
  protected:
    void OnPopulateMesh(engine::VertexHelper& toFill) override {
        toFill.AddVert({0, 0}, Color::White(), {0, 0});
        // Vertex 0 is the only one added, so the triangle names two that do not exist.
        toFill.AddTriangle(0, 1, 2);
    }
};

class UiDrawTest : public ui_testing::UiFixture {
  protected:
    UiDrawTest() : canvas(MakeCanvas()) {}
    // A test's sink may hold references to its locals, which are gone by now. Clearing it here,
    // ahead of the base destructors, keeps later trace lines from reaching it.
    ~UiDrawTest() override { engine::Trace::SetSink({}); }

    Image& MakeImage(const std::string& name, engine::Transform& parent, Vector2 position, Vector2 size) {
        return MakeCentred(name, parent, position, size).Owner().AddComponent<Image>();
    }
    // A fresh list is needed each time because CollectUi appends to the one it is given.
    UiDrawList Frame() {
        RunFrames(1);
        UiDrawList list;
        engine::UiSystem::Of(World()).CollectUi(list);
        return list;
    }

    engine::Canvas& canvas;
};

// Holds for a plain quad, whose vertices start at the lower left. A graphic with a shadow has the
// shadow's corner there.
Vector2 LowerLeft(const engine::UiDrawItem& item) {
    return item.vertices.at(0).position;
}

TEST_F(UiDrawTest, GraphicsDrawInHierarchyOrderCanvasByCanvasThenTheGui) {
    Image& panel = MakeImage("panel", canvas.GetTransform(), {0, 0}, {400, 400});
    Image& icon = MakeImage("icon", panel.GetTransform(), {10, 10}, {20, 20});
    Image& bar = MakeImage("bar", canvas.GetTransform(), {0, -800}, {1080, 100});
    engine::Canvas& back = MakeCanvas("backdrop");
    // This canvas is made last, yet its order of -1 puts it in front of the others in the list and
    // so behind them on screen.
    back.sortingOrder = -1;
    Image& backdrop = MakeImage("backdrop image", back.GetTransform(), {0, 0}, {1080, 1920});
    GuiMarker& marker = World().CreateObject("debug").AddComponent<GuiMarker>();
    (void)icon;
    (void)bar;
    (void)backdrop;
    (void)panel;

    const UiDrawList list = Frame();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(LowerLeft(list[0]), Vector2(0, 0)) << "the lower canvas first";
    EXPECT_EQ(LowerLeft(list[1]), Vector2(340, 760)) << "then the panel";
    // The icon's centre is at (550, 970), and half its size of 20 brings the corner to (540, 960).
    EXPECT_EQ(LowerLeft(list[2]), Vector2(540, 960)) << "its child next";
    EXPECT_EQ(LowerLeft(list[3]), Vector2(0, 110)) << "then the next sibling";
    EXPECT_EQ(list[4].texture, marker.texture) << "the GUI comes last";
    // The marker's rectangle starts 20 below the top and is 40 high, so its lower edge is 60 below
    // the top.
    EXPECT_EQ(LowerLeft(list[4]), Vector2(10, 1920 - 60)) << "GUI points grow downwards from the top";
    EXPECT_EQ(list[4].vertices[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(UiDrawTest, EveryFramesGuiStartsFromTheIdentityAndWhite) {
    GuiMarker& marker = World().CreateObject("debug").AddComponent<GuiMarker>();
    Frame();
    // If this scale lasted into the next frame, the marker would be drawn from (20, 1800) instead
    // of (10, 1860).
    engine::ImmediateGui::Current().ScaleAroundPivot({2, 2}, {0, 0});
    Frame();
    ASSERT_EQ(marker.tintsSeen.size(), 2u);
    EXPECT_EQ(marker.tintsSeen[1], Color::White()) << "the last frame's tint does not leak";
    EXPECT_EQ(engine::ImmediateGui::Current().Draws().at(0).vertices[0].position, Vector2(10, 1860));
}

TEST_F(UiDrawTest, TheFrameIsBuiltOnlyWhenAskedForAndOnceAFrame) {
    GuiMarker& marker = World().CreateObject("debug").AddComponent<GuiMarker>();
    RunFrames(3);
    EXPECT_TRUE(marker.tintsSeen.empty()) << "frames nobody draws build nothing";

    UiDrawList list;
    engine::UiSystem::Of(World()).CollectUi(list);
    engine::UiSystem::Of(World()).CollectUi(list);
    EXPECT_EQ(engine::ImmediateGui::Current().Draws().size(), 1u);
    EXPECT_EQ(marker.tintsSeen.size(), 1u) << "asked three times in one frame";
    // Both calls appended the marker's one item, though the GUI pass ran once.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(UiDrawTest, ImagesMapTheirSpriteAndRebuildWhenChanged) {
    Image& image = MakeImage("icon", canvas.GetTransform(), {0, 0}, {100, 50});
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 256;
    texture->height = 128;
    // On a 256 x 128 texture this region runs from 64 / 256 = 0.25 to 192 / 256 = 0.75 across, and
    // from 32 / 128 = 0.25 to 96 / 128 = 0.75 upwards.
    auto sprite = std::make_shared<engine::Sprite>(engine::Sprite{"gunNormal", texture, {64, 32, 128, 64}});
    image.SetSprite(sprite);
    image.SetColor({0.5f, 1, 1, 0.25f});
    const UiDrawList list = Frame();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].texture, texture);
    EXPECT_EQ(list[0].vertices[0].uv, Vector2(0.25f, 0.25f));
    EXPECT_EQ(list[0].vertices[2].uv, Vector2(0.75f, 0.75f));
    EXPECT_EQ(list[0].vertices[1].color, (Color{0.5f, 1, 1, 0.25f}));
    EXPECT_EQ(list[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));

    image.GetRectTransform().SetSizeDelta({300, 50});
    image.SetColor(Color::White());
    const UiDrawList resized = Frame();
    // Vertex 2 is the upper-right corner: (540 + 150, 960 + 25).
    EXPECT_EQ(resized[0].vertices[2].position, Vector2(690, 985)) << "a new size rebuilds the mesh";
    EXPECT_EQ(resized[0].vertices[2].color, Color::White());
}

TEST_F(UiDrawTest, AShadowIsACopyBehindTheGraphic) {
    Image& image = MakeImage("hand", canvas.GetTransform(), {0, 0}, {100, 100});
    image.SetColor({1, 1, 1, 0.5f});
    engine::Shadow& shadow = image.Owner().AddComponent<engine::Shadow>();
    shadow.SetEffectDistance({4, -6});
    // Asking for the mesh is enough to have it built; no frame runs in this test.
    const engine::VertexHelper& mesh = image.Mesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 8);
    ASSERT_EQ(mesh.CurrentIndexCount(), 12);
    // The image's corner (-50, -50) moved by the effect distance (4, -6). The shadow's vertices
    // come first so that it is drawn underneath.
    EXPECT_EQ(mesh.GetVertex(0).position, Vector2(-46, -56));
    EXPECT_EQ(mesh.GetVertex(0).color, (Color{0, 0, 0, 0.25f})) << "shadow colour times the graphic's alpha";
    EXPECT_EQ(mesh.GetVertex(4).position, Vector2(-50, -50)) << "the graphic itself comes after";
    // The first six indices are the shadow's two triangles; the graphic's own must start at vertex
    // 4 to point at its own corners.
    EXPECT_EQ(mesh.Indices()[6], 4u);

    shadow.SetEnabled(false);
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 4) << "switched off, the shadow is gone";
}

TEST_F(UiDrawTest, AnElementInMidFadeDimsEverythingBelowIt) {
    Image& panel = MakeImage("panel", canvas.GetTransform(), {0, 0}, {400, 400});
    Image& icon = MakeImage("icon", panel.GetTransform(), {0, 0}, {20, 20});
    icon.SetColor({1, 1, 1, 0.5f});
    engine::AnimatedElement& element = panel.Owner().AddComponent<engine::AnimatedElement>();
    // Without the argument the hiding is animated, so one frame later the element is still part of
    // the way through.
    element.Hide();
    const UiDrawList list = Frame();
    ASSERT_EQ(list.size(), 2u);
    // Read after the frame, so it is the value that frame was drawn with.
    const float alpha = element.Alpha();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    EXPECT_FLOAT_EQ(list[0].vertices[0].color.a, alpha);
    // The icon's own alpha of 0.5 is multiplied by the fade of the element above it.
    EXPECT_FLOAT_EQ(list[1].vertices[0].color.a, 0.5f * alpha);
    const float s = element.AnimationScale();
    EXPECT_NEAR(list[1].vertices[2].position.x - list[1].vertices[0].position.x, 20 * s, 1e-3f)
        << "children shrink with the element";
}

TEST_F(UiDrawTest, AMeshStepThatThrowsIsLoggedAndDrawsNothing) {
    MakeCentred("broken", canvas.GetTransform(), {0, 0}, {10, 10}).Owner().AddComponent<BrokenGraphic>();
    MakeImage("fine", canvas.GetTransform(), {0, 0}, {10, 10});
    // The broken graphic had already added a vertex when it failed, and even so leaves no item in
    // the list.
    EXPECT_EQ(Frame().size(), 1u) << "the graphics after it still draw";
    EXPECT_TRUE(log.Contains("'broken'"));
    EXPECT_TRUE(log.Contains("mesh"));
}

TEST_F(UiDrawTest, SizeChangesAreTraced) {
    std::vector<nlohmann::json> sizes;
    engine::Trace::SetSink([&](const nlohmann::json& line) {
        if (line["event"] == "ui") sizes.push_back(line);
    });
    engine::RectTransform& bar = MakeCentred("imgBossHp", canvas.GetTransform(), {0, 0}, {396, 52});
    // Making the bar sets its size as well, so whatever that traced is dropped before counting.
    sizes.clear();
    bar.SetSizeDelta({198, 52});
    bar.SetSizeDelta({198, 52});
    ASSERT_EQ(sizes.size(), 1u) << "only a change is traced";
    EXPECT_EQ(sizes[0]["obj"], "imgBossHp");
    EXPECT_EQ(sizes[0]["size"], nlohmann::json::parse("[198.0, 52.0]"));
}

}  // namespace
