/*
 * Plays a short script through a world while a recorder takes it down, then checks that the
 * session held in memory matches the one read back from disk. The player hands the commands it
 * runs to the recorder through the played callback, and the world's frames supply the steps
 * between them. The session is copied out while the recorder still exists, and the file is loaded
 * once the recorder is gone.
 */
#include "app/recorder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/prefs_store.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/event_system.hpp"

namespace fs = std::filesystem;

namespace {

// The lines of a script's commands without their times, which a replay does not read.
std::vector<std::string> Untimed(app::Script script) {
    std::vector<std::string> lines;
    for (app::ScriptCommand& c : script.commands) {
        // The script came by value, so clearing the time leaves the caller's commands as they
        // were.
        c.t = 0;
        lines.push_back(app::LineOf(c));
    }
    return lines;
}

TEST(RecorderTest, TheSessionKeptInMemoryIsTheOneWritten) {
    const fs::path path = fs::temp_directory_path() / ("boss_arena_recorder_" + std::to_string(::getpid()));
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    // Fingers and commands in one frame and across frames, a pause, steps that repeat and change.
    std::istringstream in(
        "{\"t\":0,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.5}\n"
        "{\"t\":0,\"click\":\"SettingsButton\"}\n"
        "{\"t\":0,\"touch\":\"down\",\"id\":1,\"x\":0.25,\"y\":0.75}\n"
        "{\"t\":0.05,\"app\":\"pause\"}\n"
        "{\"t\":0.05,\"touch\":\"move\",\"id\":1,\"x\":0.125,\"y\":0.7}\n"
        "{\"t\":0.1,\"app\":\"resume\"}\n"
        "{\"t\":0.2,\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.5}\n"
        "{\"t\":0.2,\"touch\":\"up\",\"id\":1,\"x\":0.125,\"y\":0.7}\n");
    app::Script session;
    {
        // Declared before the world so that it is destroyed after it: the player in the world
        // holds a callback that refers to the recorder.
        app::Recorder recorder(path.string());
        engine::World world;
        app::ScriptTargets targets;
        targets.touch = [&world](app::ScriptCommand::Touch phase, int finger, engine::Vector2 pixels) {
            world.GetOrAddSystem<engine::TouchInput>().Inject(phase, finger, pixels);
        };
        targets.click = [&world](const std::string& name) {
            return engine::EventSystem::Of(world).Click(name);
        };
        targets.played = [&recorder](const app::ScriptCommand& c) { recorder.Played(c); };
        world.AddSystem<app::ScriptPlayer>(app::ParseScript(in, "script"), std::move(targets));
        recorder.Start(world, {"1", 7, "digest", 540, 960, false, {{"g_l", 2}}});
        // The clock reads 0.02, 0.04, 0.07, 0.09, 0.11, 0.13, 0.18 and 0.23 over the first eight
        // frames, so the pause at 0.05 falls in the third, the resume at 0.1 in the fifth and both
        // lifts in the eighth.
        for (float dt : {0.02f, 0.02f, 0.03f, 0.02f, 0.02f, 0.02f, 0.05f, 0.05f, 0.02f, 0.02f, 0.02f, 0.02f})
            world.Frame(dt);
        session = recorder.Session();
    }
    const app::Script written = app::LoadScript(path.string());
    fs::remove(path);
    ASSERT_TRUE(session.recording && written.recording);
    EXPECT_EQ(app::LineOf(*session.recording), app::LineOf(*written.recording));
    // Read back as a replay reads it: whole frames, the closing quit, which ends none, left out.
    EXPECT_EQ(Untimed(session), Untimed(written));
    // The three are the click, the pause and the resume; the click counts although the test
    // creates no button for it.
    EXPECT_EQ(session.commands.size(), 12u + 5u + 3u) << "the frames, the fingers, the script's commands";
}

}  // namespace
