/*
 * Checks how a renderer keeps its list of materials and which changes to it are traced. The
 * fixture installs a trace sink that gathers the "material" events, and the tests compare those
 * events with the slots after each write. They cover copies of the list, repeated writes, growing,
 * shrinking and instantiated objects.
 */
#include "engine/render/renderer.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "support/engine_fixture.hpp"

using engine::Material;

namespace {

class RendererTest : public testing_support::EngineFixture {
  protected:
    // The sink captures this fixture, so the destructor has to remove it before the events vector
    // is gone.
    RendererTest() {
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            if (line["event"] == "material") events.push_back(line);
        });
    }
    ~RendererTest() override { engine::Trace::SetSink({}); }
    std::vector<nlohmann::json> events;
};

TEST_F(RendererTest, SwappingSlotZeroThroughACopyOfTheListChangesOnlySlotZero) {
    auto normal = Material::Lit("bossNormal", {1, 1, 1, 1});
    auto eyes = Material::Lit("bossEyes", {0, 0, 0, 1});
    auto burnt = Material::Lit("bossChay", {0.2f, 0.1f, 0.1f, 1});
    engine::SceneObject& body = World().CreateObject("bossMesh");
    auto& skin = body.AddComponent<engine::SkinnedMeshRenderer>();
    skin.SetMaterials({normal, eyes});
    // Filling the slots was traced as well; clearing leaves just the events of the swap below.
    events.clear();

    auto list = skin.Materials();
    list[0] = burnt;
    EXPECT_EQ(skin.GetMaterial(), normal) << "the list handed out is a copy";
    skin.SetMaterials(list);

    ASSERT_EQ(skin.MaterialCount(), 2);
    EXPECT_EQ(skin.GetMaterial(), burnt);
    EXPECT_EQ(skin.MaterialSlots()[1], eyes);
    ASSERT_EQ(events.size(), 1u) << "only the slot that changed is traced";
    EXPECT_EQ(events[0]["obj"], "bossMesh");
    EXPECT_EQ(events[0]["slot"], 0);
    EXPECT_EQ(events[0]["material"], "bossChay");
    EXPECT_TRUE(events[0].contains("t") && events[0].contains("frame"));
}

TEST_F(RendererTest, WritingTheSameMaterialAgainIsNotAChange) {
    auto normal = Material::Lit("bossNormal", {1, 1, 1, 1});
    auto& r = World().CreateObject("box").AddComponent<engine::MeshRenderer>();
    r.SetMaterial(normal);
    r.SetMaterial(normal);
    // Writes the same list back through the other setter, so three writes in all leave the single
    // event of the first.
    r.SetMaterials(r.Materials());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["material"], "bossNormal");
}

TEST_F(RendererTest, SlotsPastTheEndGrowTheListAndShrinkingTracesTheLostSlots) {
    auto& r = World().CreateObject("multi").AddComponent<engine::MeshRenderer>();
    // Writing slot 2 of an empty list makes three slots. Slots 0 and 1 are filled with null and
    // not traced, so there is one event.
    r.SetMaterial(2, Material::Lit("third", {}));
    ASSERT_EQ(r.MaterialCount(), 3);
    EXPECT_EQ(r.MaterialSlots()[0], nullptr);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["slot"], 2);

    events.clear();
    r.SetMaterials({Material::Lit("only", {})});
    // Going from three slots to one gives an event for each old slot: slot 0 gets its new
    // material, while slots 1 and 2 are reported as null, even though slot 1 was already empty.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["material"], "only");
    EXPECT_TRUE(events[1]["material"].is_null());
    EXPECT_EQ(events[2]["slot"], 2);
    EXPECT_TRUE(events[2]["material"].is_null());
    EXPECT_THROW(r.SetMaterial(-1, nullptr), std::out_of_range);
}

TEST_F(RendererTest, TheListIsKeptWhenNoTraceIsWritten) {
    // An empty sink replaces the fixture's, so nothing reaches the events vector from here on.
    engine::Trace::SetSink({});
    auto& r = World().CreateObject("quiet").AddComponent<engine::MeshRenderer>();
    auto m = Material::Lit("m", {});
    r.SetMaterial(m);
    EXPECT_EQ(r.GetMaterial(), m);
    EXPECT_TRUE(events.empty());
}

TEST_F(RendererTest, InstantiatedRenderersShareMaterialsButNotTheirLists) {
    auto normal = Material::Lit("bossNormal", {});
    engine::SceneObject& source = World().CreateObject("boss");
    source.AddComponent<engine::MeshRenderer>().SetMaterial(normal);
    engine::SceneObject& copy = World().Instantiate(source);
    auto* copied = copy.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMaterial(), normal);
    // Writing to the copy's slot must leave the source alone, which would fail if both renderers
    // used one list.
    copied->SetMaterial(Material::Lit("boss25", {}));
    EXPECT_EQ(source.GetComponent<engine::MeshRenderer>()->GetMaterial(), normal);
}

}  // namespace
