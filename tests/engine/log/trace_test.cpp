/*
 * Collects the JSON lines that engine calls send to the trace sink and checks their order and
 * fields. Spawning, deactivating, logging and destroying give one line each, and nothing is
 * recorded once the sink is removed.
 */
#include "engine/log/trace.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace {

class TraceTest : public testing_support::EngineFixture {
  protected:
    TraceTest() {
        engine::Trace::SetSink([this](const nlohmann::json& line) { lines.push_back(line); });
    }
    // The sink captures this and is set globally, so it must be cleared before lines is destroyed;
    // otherwise an event raised during the base fixture's teardown would write to a dead vector.
    ~TraceTest() override { engine::Trace::SetSink({}); }
    std::vector<nlohmann::json> lines;
};

TEST_F(TraceTest, EngineEventsAreStampedWithTimeAndFrame) {
    World().RegisterTemplate(
        "Rocket", [](engine::World& w) -> engine::SceneObject& { return w.CreateObject("Rocket"); });
    RunFrames(2);
    engine::SceneObject& rocket =
        World().Instantiate(*World().LoadTemplate("Rocket"), {1, 2, 3}, engine::math::Identity());
    rocket.SetActive(false);
    engine::Log::Warning("careful");
    World().DestroyNow(rocket);

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "spawn");
    EXPECT_EQ(lines[0]["template"], "Rocket");
    EXPECT_EQ(lines[0]["pos"], nlohmann::json::array({1.0, 2.0, 3.0}));
    EXPECT_EQ(lines[0]["frame"], 2);
    // Two frames have run at 0.02 s each, which gives 0.04.
    EXPECT_DOUBLE_EQ(lines[0]["t"].get<double>(), 0.04);
    EXPECT_EQ(lines[1]["event"], "active");
    EXPECT_EQ(lines[1]["active"], false);
    EXPECT_EQ(lines[2]["event"], "log");
    EXPECT_EQ(lines[2]["level"], "warning");
    EXPECT_EQ(lines[2]["msg"], "careful");
    EXPECT_EQ(lines[3]["event"], "destroy");
    EXPECT_EQ(lines[3]["obj"], "Rocket");
}

TEST_F(TraceTest, NoSinkNoEvents) {
    // Replaces the sink that the fixture's constructor installed.
    engine::Trace::SetSink({});
    EXPECT_FALSE(engine::Trace::Enabled());
    World().CreateObject("x").SetActive(false);
    engine::Log::Info("quiet");
    EXPECT_TRUE(lines.empty());
}

}  // namespace
