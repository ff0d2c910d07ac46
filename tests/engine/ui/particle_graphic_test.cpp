#include "engine/ui/particle_graphic.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

namespace {

using ParticleGraphicTest = ui_testing::UiFixture;

// A screen-space burst: drawn by the UI, where its particles are, and no longer by the 3D pass.
TEST_F(ParticleGraphicTest, ScreenSpaceParticlesAreDrawnByTheUiOnly) {
    World().CreateObject("Main Camera").AddComponent<engine::Camera>().Owner().SetTag("MainCamera");
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& rect = MakeCentred("click", canvas.GetTransform(), {100, -200}, {0, 0});
    auto& effect = rect.Owner().AddComponent<engine::ParticleEffect>();
    effect.playOnEnable = false;
    effect.loop = false;
    effect.emissionRate = 0;
    effect.burst = 5;
    effect.speed = 0;
    effect.startSize = effect.endSize = 20;
    rect.Owner().AddComponent<engine::ParticleGraphic>();
    effect.Stop();  // it began playing when it was added
    RunFrames(1);
    effect.Play();
    RunFrames(1);
    ASSERT_EQ(effect.ParticleCount(), 5);

    engine::UiDrawList list;
    engine::UiSystem::Of(World()).CollectUi(list);
    size_t quads = 0;
    for (const engine::UiDrawItem& item : list) {
        if (item.texture != engine::RenderFrame::ParticleTexture()) continue;
        quads += item.vertices.size() / 4;
        for (const engine::UiVertex& v : item.vertices) {
            // 1080 x 1920 screen: the centre plus (100, -200), give or take half the size.
            EXPECT_NEAR(v.position.x, 640, 10.01f);
            EXPECT_NEAR(v.position.y, 760, 10.01f);
        }
    }
    EXPECT_EQ(quads, 5u);

    engine::RenderFrame frame;
    frame.Collect(World());
    EXPECT_TRUE(frame.batches.empty());

    rect.Owner().GetComponent<engine::ParticleGraphic>()->SetEnabled(false);
    frame.Collect(World());
    EXPECT_EQ(frame.batches.size(), 1u) << "without the UI graphic the 3D pass draws it again";
}

}  // namespace
